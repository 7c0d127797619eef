#pragma once

#include "till/journal/journalsearch.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QWidget;
class TDMHWS;
namespace Till { class TDMDB; }

// The journal: a manager finds past sales of this till by transaction number (typed or scanned
// from a receipt) or by a range of days, sees each sale's lines and tenders, and prints a
// duplicate of its saved receipt. It reads the till's own database (the training one in
// training). Grids keep the till's old numbering: row 0 holds the headers, data from row 1.
//
// Entry point for the manager menu, once its "Journal" right is checked:
//
//     TFormJournal::Execute(*DMHWS, *Till::DMDB, managerMenu);
class TFormJournal : public QDialog
{
    Q_OBJECT

public:
    // Opens the journal modally over parent and returns when it is closed.
    static void Execute(TDMHWS &hws, Till::TDMDB &db, QWidget *parent = nullptr);

    TFormJournal(TDMHWS &hws, Till::TDMDB &db, QWidget *parent = nullptr);

    // The length of this till's transaction numbers (12 while branch and till are below 100).
    int NumberLength() const;

    void FormShow();
    void EditJournalTransactionKeyPress(int key);
    void ButtonSearchClick();
    void FillTransactions(const QList<JournalSearch::Sale> &sales);
    void StringGridJournalTransClick();
    void ShowItems(const QString &transactionNo);
    void ShowTenders(const QString &transactionNo);
    void ClearTransactions();
    void ClearItems();
    void ClearTenders();
    void ButtonPrintClick();
    // False when the sale's receipt file is missing or unreadable; a print that fails says why itself.
    bool ReprintReceipt(const QString &transactionNo);
    void ButtonUpClick();
    void ButtonDownClick();
    void ButtonCloseClick();

    // Prints the duplicate's lines (the last one as the barcode); the receipt printing by default.
    std::function<bool(const QStringList &lines, QString *error)> PrintLines;

    QTabWidget *PageControl = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *PanelTop = nullptr;
    QLineEdit *EditJournalTransaction = nullptr;
    QDateEdit *DateTimePickerJournalStart = nullptr;
    QDateEdit *DateTimePickerJournalEnd = nullptr;
    QAbstractButton *ButtonSearch = nullptr;
    QAbstractButton *ButtonPrint = nullptr;
    QAbstractButton *ButtonUp = nullptr;
    QAbstractButton *ButtonDown = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QAbstractButton *ButtonClose2 = nullptr;
    QTableWidget *StringGridJournalTrans = nullptr;
    QTableWidget *StringGridJournalItems = nullptr;
    QTableWidget *StringGridJournalTenders = nullptr;

    void page(int rows);
    void showMessage(const QString &text);

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
};
