#pragma once

#include "office/products/tagsmith/queuemodel.h"
#include "office/products/tagsmith/ticketoptions.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class QToolButton;
class TFormQty;
class TFormRemake;

namespace Labels {
class LabelPrintRun;
class LabelSource;
} // namespace Labels

namespace Office {
class TFormAdvancedSearch;
class TFormSearchResults;
} // namespace Office

// Tagsmith's main window "Ticket Printer": the ticket queue with its sort buttons, the quantity
// edit, Purge, Purge All, the CSV export, Remake, the label field choices and Print. The queue,
// the options, the label texts and the writes live in plain classes (TicketQueue, TicketOptions,
// QueueLabelSource, TicketCsv, RemakeStore); the window shows them and routes the commands.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The first show: connect, recognise the user, check the right "Ticket Printer", then the
    // queue by supplier. False when the program ends instead (the reason has been shown).
    bool FirstShow();
    // Every reload after a change: connection and user checked again, the queue by supplier.
    void FormShow();
    void LoadQueue(QueueSort sort);

    void StringGrid2DblClick();   // the quantity of the current row
    void SpeedButton10Click();    // Purge: the selected rows
    void SpeedButton1Click();     // Purge All
    void SpeedButton12Click();    // Export
    void SpeedButton11Click();    // Remake
    void ButtonPrintClick();
    void ButtonCustomLabelClick();
    void CheckBoxShowPriceClick();

    void LoadOptions();
    void SaveOptions();

    // The queue rows inside the grid's selection (the current row when nothing else is).
    QList<QueueRow> SelectedRows() const;
    // The rows "Print:" asks for: all, or the selected ones.
    QList<QueueRow> RowsToPrint() const;
    // The labels of the rows to print, made as the printer asks for them from rows read from
    // the database as they are reached.
    std::unique_ptr<Labels::LabelSource> MakeLabels() const;

    // The label print once Print's checks have passed: the layout chooser (the chosen
    // layout's position saved at once), the start label and the preview. RunLabelPrint unless
    // a test puts its own.
    std::function<void(TForm1 &form)> PrintLabels;
    void RunLabelPrint();

    const QueueModel &Queue() const { return *m_queue; }
    const TicketOptions &Options() const { return m_options; }
    QString LabelsFolder;
    QString ImagesFolder;

    QLabel *ImageLogo = nullptr;
    QLabel *PanelMessage = nullptr;
    QLabel *PanelFound = nullptr;
    QTableView *StringGrid2 = nullptr;
    std::array<QComboBox *, TicketOptions::FieldCount> ComboBoxField{};
    QComboBox *ComboBoxPrint = nullptr;
    QComboBox *ComboBoxPrinters = nullptr;
    QCheckBox *CheckBoxShowPrice = nullptr;
    QToolButton *ButtonPrint = nullptr;
    QToolButton *ButtonCustomLabel = nullptr;
    QToolButton *SpeedButton10 = nullptr;  // Purge
    QToolButton *SpeedButton1 = nullptr;   // Purge All
    QToolButton *SpeedButton11 = nullptr;  // Remake
    QToolButton *SpeedButton12 = nullptr;  // Export
    QButtonGroup *SortButtons = nullptr;
    TFormQty *FormQty = nullptr;
    TFormRemake *FormRemake = nullptr;
    Office::TFormAdvancedSearch *FormAdvancedSearch = nullptr;
    Office::TFormSearchResults *FormSearchResults = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QToolButton *commandButton(const QString &name, const QString &caption, int icon);
    QWidget *buildFieldPanel();
    // Whether the user goes on with a run of more than LargeTicketCount tickets.
    bool confirmLargeRun(qint64 tickets, const QString &action);
    // The file the export writes; empty when cancelled.
    QString AskForExportFile();
    void ShowTotal();

    QueueModel *m_queue = nullptr;
    QueueSort m_sort = QueueSort::Supplier;  // the grid's order, which a print follows
    std::unique_ptr<Labels::LabelPrintRun> m_labelPrint;
    TicketOptions m_options;
    bool m_loadingOptions = false;
    bool m_shownOnce = false;
};
