#include "office/products/tagsmith/form1.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/keypreview.h"
#include "common/forms/look.h"
#include "common/forms/titlebar.h"
#include "office/framework/dmdb.h"
#include "office/framework/meanwhile.h"
#include "office/framework/formhelpers.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/officeapplication.h"
#include "office/framework/pickdialogs/formsearchresults.h"
#include "office/framework/programlauncher.h"
#include "office/framework/search/formadvancedsearch.h"
#include "office/products/labels/labelprinting.h"
#include "office/products/tagsmith/fieldvalues.h"
#include "office/products/tagsmith/formqty.h"
#include "office/products/tagsmith/formremake.h"
#include "office/products/tagsmith/queuelabels.h"
#include "office/products/tagsmith/remakestore.h"
#include "office/products/tagsmith/ticketcsv.h"
#include "platform/db/dberror.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace {

const QString NothingToPurge = QStringLiteral("There are no barcodes to purge!");

struct SortButton
{
    const char *name;
    const char *caption;
    QueueSort sort;
};

const SortButton sortButtons[] = {
    {"SpeedButtonSortByBrand", "Sort By Brand", QueueSort::Brand},
    {"SpeedButton3", "Sort By PLU", QueueSort::Plu},
    {"SpeedButton4", "Sort By SKU", QueueSort::Sku},
    {"SpeedButton5", "Sort By Description", QueueSort::Description},
    {"SpeedButton6", "Sort By Department", QueueSort::Department},
    {"SpeedButton7", "Sort By Category", QueueSort::Category},
    {"SpeedButtonSortBySupplier", "Sort By Supplier", QueueSort::Supplier},
    {"SpeedButton13", "Sort By Branch", QueueSort::Branch},
    {"SpeedButton2", "Sort By Retail Price", QueueSort::RetailPrice},
};

TicketQueue::Settings queueSettings()
{
    return {Office::DMDB->Settings->LOBranchID, Office::DMDB->Settings->LOUseBSPrice};
}

TicketQueue queueOnServer()
{
    return TicketQueue(Office::DMDB->DBSessionRemote, queueSettings());
}

// Shows a database failure of a command and logs it.
void showFailure(const DbError &error)
{
    Office::DMDB->LogException(error);
    Office::DMDB->ShowMsg(error.message());
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ticket Printer"));
    Look::fillScreen(this);
    buildWindow();
    KeyPreview::closeOnEscape(this);

    StartUpAndLoadLogo(ImageLogo);
    FormQty = new TFormQty(this);
    FormAdvancedSearch = new Office::TFormAdvancedSearch(Office::TFormAdvancedSearch::Build::Product, this);
    FormSearchResults = new Office::TFormSearchResults(this);
    FormRemake = new TFormRemake(Office::DMDB->DBSessionRemote, *FormAdvancedSearch, *FormSearchResults, this);

    m_labelPrint = std::make_unique<Labels::LabelPrintRun>();
    PrintLabels = [](TForm1 &form) { form.RunLabelPrint(); };

    m_loadingOptions = true;
    LoadOptions();
    m_loadingOptions = false;
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------

QToolButton *TForm1::commandButton(const QString &name, const QString &caption, int icon)
{
    return ToolbarButton(this, name, caption, icon, 32, 80);
}

QWidget *TForm1::buildFieldPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelFields"));
    auto *form = new QFormLayout(panel);
    const auto combo = [this, panel](const QString &name) {
        auto *box = new QComboBox(panel);
        box->setObjectName(name);
        box->setFont(Look::verdana(19));
        box->setMaxVisibleItems(15);
        box->setMinimumWidth(220);
        box->installEventFilter(this);
        return box;
    };
    for (int field = 0; field < TicketOptions::FieldCount; ++field) {
        ComboBoxField[field] = combo(QStringLiteral("ComboBoxField%1").arg(field + 1));
        ComboBoxField[field]->addItems(fieldKindCaptions());
        ComboBoxField[field]->setCurrentIndex(m_options.fields[field]);
        form->addRow(QStringLiteral("Field %1:").arg(field + 1), ComboBoxField[field]);
    }
    ComboBoxPrint = combo(QStringLiteral("ComboBoxPrint"));
    ComboBoxPrint->addItems({QStringLiteral("All"), QStringLiteral("Selected")});
    form->addRow(QStringLiteral("Print:"), ComboBoxPrint);
    ComboBoxPrinters = combo(QStringLiteral("ComboBoxPrinters"));
    ComboBoxPrinters->addItem(QStringLiteral("Custom"));
    form->addRow(QStringLiteral("Printer:"), ComboBoxPrinters);

    ButtonPrint = new QToolButton(panel);
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    ButtonPrint->setText(QStringLiteral("Print"));
    ButtonPrint->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ButtonPrint->setIconSize(QSize(96, 96));
    ButtonPrint->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ButtonPrint->setAutoRaise(true);
    ButtonPrint->setFocusPolicy(Qt::NoFocus);
    ButtonPrint->setProperty("hint", QStringLiteral("Print"));
    ButtonPrint->installEventFilter(this);
    ButtonPrint->hide();
    form->addRow(ButtonPrint);
    connect(ButtonPrint, &QToolButton::clicked, this, &TForm1::ButtonPrintClick);
    return panel;
}

void TForm1::buildWindow()
{
    Look::fillBackground(this, Qt::white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const TitleBar::Parts title = TitleBar::make(this, QStringLiteral("Ticket Printer"), 70, Look::verdana(28, true));
    ImageLogo = title.logo;
    connect(title.exit, &QToolButton::clicked, this, &QWidget::close);
    layout->addWidget(title.panel);

    auto *hint = new QLabel(QStringLiteral("Move the mouse over an image and then left-click the mouse"), this);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    auto *messageRow = new QHBoxLayout;
    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setFont(Look::verdana(19, true));
    PanelMessage->setMinimumHeight(30);
    messageRow->addWidget(PanelMessage, 1);
    CheckBoxShowPrice = new QCheckBox(QStringLiteral("Show Price"), this);
    CheckBoxShowPrice->setObjectName(QStringLiteral("CheckBoxShowPrice"));
    CheckBoxShowPrice->setChecked(true);
    messageRow->addWidget(CheckBoxShowPrice);
    layout->addLayout(messageRow);
    connect(CheckBoxShowPrice, &QCheckBox::toggled, this, &TForm1::CheckBoxShowPriceClick);

    // Nine sort buttons: two rows, so that the window fits a screen 1024 pixels wide.
    auto *sorts = new QGridLayout;
    constexpr int SortsInARow = 5;
    auto *commands = new QHBoxLayout;
    SortButtons = new QButtonGroup(this);
    SortButtons->setExclusive(true);
    for (const SortButton &sort : sortButtons) {
        QToolButton *button = commandButton(QString::fromLatin1(sort.name), QString::fromLatin1(sort.caption), QStyle::SP_ArrowDown);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(0);
        button->setCheckable(true);
        SortButtons->addButton(button);
        const int index = SortButtons->buttons().size() - 1;
        sorts->addWidget(button, index / SortsInARow, index % SortsInARow);
        const QueueSort order = sort.sort;
        connect(button, &QToolButton::clicked, this, [this, order] { LoadQueue(order); });
    }
    sorts->setColumnStretch(SortsInARow, 1);
    commands->addStretch();
    ButtonCustomLabel = commandButton(QStringLiteral("ButtonCustomLabel"), QStringLiteral("Label Designer"), QStyle::SP_FileDialogDetailedView);
    SpeedButton11 = commandButton(QStringLiteral("SpeedButton11"), QStringLiteral("Remake"), QStyle::SP_BrowserReload);
    SpeedButton10 = commandButton(QStringLiteral("SpeedButton10"), QStringLiteral("Purge"), QStyle::SP_DialogDiscardButton);
    SpeedButton1 = commandButton(QStringLiteral("SpeedButton1"), QStringLiteral("Purge All"), QStyle::SP_TrashIcon);
    SpeedButton12 = commandButton(QStringLiteral("SpeedButton12"), QStringLiteral("Export"), QStyle::SP_DriveFDIcon);
    for (QToolButton *button : {ButtonCustomLabel, SpeedButton11, SpeedButton10, SpeedButton1, SpeedButton12})
        commands->addWidget(button);
    connect(ButtonCustomLabel, &QToolButton::clicked, this, &TForm1::ButtonCustomLabelClick);
    connect(SpeedButton11, &QToolButton::clicked, this, &TForm1::SpeedButton11Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm1::SpeedButton10Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &TForm1::SpeedButton12Click);
    layout->addLayout(commands);
    layout->addLayout(sorts);

    auto *body = new QHBoxLayout;
    body->addWidget(buildFieldPanel(), 0, Qt::AlignTop);
    m_queue = new QueueModel(this);
    StringGrid2 = new QTableView(this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setModel(m_queue);
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->verticalHeader()->hide();
    StringGrid2->verticalHeader()->setDefaultSectionSize(18);
    StringGrid2->horizontalHeader()->setDefaultSectionSize(72);
    StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid2->horizontalHeader()->setStretchLastSection(true);
    StringGrid2->setFont(Look::verdana(9));
    StringGrid2->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(194, 209, 243); }"));
    StringGrid2->setColumnWidth(int(QueueColumn::Supplier), 140);
    StringGrid2->setColumnWidth(int(QueueColumn::Plu), 90);
    StringGrid2->setColumnWidth(int(QueueColumn::Description), 220);
    StringGrid2->setColumnWidth(int(QueueColumn::Branch), 120);
    connect(StringGrid2, &QTableView::doubleClicked, this, &TForm1::StringGrid2DblClick);
    body->addWidget(StringGrid2, 1);
    layout->addLayout(body, 1);

    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Barcodes:"), this));
    PanelFound = new QLabel(QStringLiteral("0"), this);
    PanelFound->setObjectName(QStringLiteral("PanelFound"));
    PanelFound->setFrameShape(QFrame::Panel);
    PanelFound->setFrameShadow(QFrame::Sunken);
    PanelFound->setMinimumWidth(120);
    PanelFound->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    foot->addWidget(PanelFound);
    layout->addLayout(foot);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *combo = qobject_cast<QComboBox *>(watched)) {
        if (event->type() == QEvent::FocusIn)
            Look::fillField(combo, Qt::yellow);
        else if (event->type() == QEvent::FocusOut)
            Look::fillField(combo, Qt::white);
    } else if (auto *button = qobject_cast<QToolButton *>(watched)) {
        if (event->type() == QEvent::Enter)
            PanelMessage->setText(button->property("hint").toString());
        else if (event->type() == QEvent::Leave)
            PanelMessage->clear();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FirstShow();
}

// ---------------------------------------------------------------------------------------
// The queue
// ---------------------------------------------------------------------------------------

bool TForm1::FirstShow()
{
    m_shownOnce = true;
    if (!ConnectAndCheckProgramRight(QStringLiteral("Tagsmith"))) {
        EndOfficeProgram();
        close();
        return false;
    }
    ButtonPrint->show();
    LoadQueue(QueueSort::Supplier);
    return true;
}

void TForm1::FormShow()
{
    if (!ConnectAndCheckUser()) {
        EndOfficeProgram();
        close();
        return;
    }
    ButtonPrint->show();
    LoadQueue(QueueSort::Supplier);
}

void TForm1::LoadQueue(QueueSort sort)
{
    m_sort = sort;
    QList<QueueRow> rows;
    try {
        rows = queueOnServer().load(sort);
    } catch (const DbError &error) {
        // Logged; the queue shows empty.
        Office::DMDB->LogException(error);
    }
    m_queue->setRows(std::move(rows));
    ShowTotal();
}

void TForm1::ShowTotal()
{
    PanelFound->setText(QString::number(m_queue->totalTickets()));
}

QList<QueueRow> TForm1::SelectedRows() const
{
    std::set<int> rows;
    for (const QModelIndex &index : StringGrid2->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty() && StringGrid2->currentIndex().isValid())
        rows.insert(StringGrid2->currentIndex().row());
    if (rows.empty() && !m_queue->rows().isEmpty())
        rows.insert(0);
    QList<QueueRow> selected;
    for (int row : rows) {
        if (row < m_queue->rows().size())
            selected.append(m_queue->rows().at(row));
    }
    return selected;
}

QList<QueueRow> TForm1::RowsToPrint() const
{
    if (m_options.printType == TicketOptions::PrintAll)
        return m_queue->rows();
    if (m_options.printType == TicketOptions::PrintSelected)
        return SelectedRows();
    return {};
}

void TForm1::StringGrid2DblClick()
{
    const int current = StringGrid2->currentIndex().isValid() ? StringGrid2->currentIndex().row() : 0;
    if (m_queue->rows().isEmpty() || current >= m_queue->rows().size())
        return;
    const QueueRow row = m_queue->rows().at(current);
    FormQty->Edit1->setText(QString::number(row.quantity));
    if (Dialogs::exec(*FormQty) != QDialog::Accepted)
        return;
    const std::optional<qint64> quantity = FormQty->Quantity();
    if (!quantity) {
        Office::DMDB->ShowMsg(TFormQty::Refusal());
        return;
    }
    try {
        QueueRow seen = row;
        for (;;) {
            const TicketQueue::QuantityChange change = queueOnServer().setQuantity(seen, *quantity);
            if (change.outcome == TicketQueue::QuantityChange::Outcome::BranchGone)
                Office::DMDB->ShowMsg(QStringLiteral("The branch of this row no longer exists: the quantity was not changed."));
            if (change.outcome != TicketQueue::QuantityChange::Outcome::ChangedMeanwhile)
                break;
            // Tickets were queued or printed meanwhile: replace that count knowingly, or look again.
            const QString details = QStringLiteral("Tickets waiting: %1 when you opened it, now %2 (yours: %3)")
                                        .arg(seen.quantity)
                                        .arg(change.stored)
                                        .arg(*quantity);
            if (!Meanwhile::askKeepMine(QStringLiteral("PLU %1 at %2").arg(seen.plu, seen.branchName), details,
                                        QStringLiteral("nothing is changed and the queue is shown as it is now.")))
                break;
            seen.quantity = change.stored;
        }
    } catch (const DbError &error) {
        showFailure(error);
    }
    FormShow();
    if (current < m_queue->rows().size())
        StringGrid2->selectRow(current);
}

void TForm1::SpeedButton10Click()
{
    if (m_queue->totalTickets() == 0) {
        Office::DMDB->ShowMsg(NothingToPurge);
        return;
    }
    try {
        queueOnServer().purge(SelectedRows());
    } catch (const DbError &error) {
        showFailure(error);
    }
    FormShow();
}

void TForm1::SpeedButton1Click()
{
    if (m_queue->totalTickets() == 0) {
        Office::DMDB->ShowMsg(NothingToPurge);
        return;
    }
    if (!Office::DMDB->ConfirmMsg(QStringLiteral("Are you sure you want to Purge All Tickets?")))
        return;
    bool purged = false;
    try {
        queueOnServer().purgeAll();
        purged = true;
    } catch (const DbError &error) {
        showFailure(error);
    }
    FormShow();
    if (purged)
        Office::DMDB->ShowMsg(QStringLiteral("Tickets have been purged!"));
}

bool TForm1::confirmLargeRun(qint64 tickets, const QString &action)
{
    return tickets <= LargeTicketCount || Office::DMDB->ConfirmMsg(largeTicketQuestion(tickets, action));
}

QString TForm1::AskForExportFile()
{
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("CSV Files (*.CSV)"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("CSV"));
    if (Dialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TForm1::SpeedButton12Click()
{
    if (m_queue->rows().isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("Please add some barcodes first!"));
        return;
    }
    if (!confirmLargeRun(m_queue->totalTickets(), QStringLiteral("export")))
        return;
    const QString file = AskForExportFile();
    if (file.isEmpty())
        return;
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    const QString error = TicketCsv::save(file, m_queue->rows());
    wait.Close();
    if (!error.isEmpty()) {
        Office::DMDB->LogException(error, file);
        Office::DMDB->ShowMsg(error);
        return;
    }
    Office::DMDB->ShowMsg(QDir::toNativeSeparators(file) + QStringLiteral(" was saved successfuly!"));
}

void TForm1::SpeedButton11Click()
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait..."));
    FormRemake->ImagesPath = ImagesFolder;
    if (Dialogs::exec(*FormRemake) != QDialog::Accepted || !FormRemake->HasProduct())
        return;
    if (const QString refused = FormRemake->QuantityRefusal(); !refused.isEmpty()) {
        Office::DMDB->ShowMsg(refused);
        return;
    }
    try {
        const QString refused = RemakeStore(Office::DMDB->DBSessionRemote).writeCounts(FormRemake->Plu(), FormRemake->Counts());
        if (!refused.isEmpty())
            Office::DMDB->ShowMsg(refused);
    } catch (const DbError &error) {
        showFailure(error);
    }
    FormShow();
}

void TForm1::ButtonCustomLabelClick()
{
    ProgramLauncher::current().runProgram(QStringLiteral("Layoutbench"), Paths::programsFolder(), false);
}

// ---------------------------------------------------------------------------------------
// Options and printing
// ---------------------------------------------------------------------------------------

void TForm1::LoadOptions()
{
    const QString dataFolder = Office::DMDB->Settings->GetDataPath();
    LabelsFolder = Paths::join(dataFolder, QStringLiteral("labels"));
    ImagesFolder = Office::DMDB->Settings->GetImagesPath();
    for (int field = 0; field < TicketOptions::FieldCount; ++field)
        m_options.fields[field] = ComboBoxField[field]->currentIndex();
    m_options.printType = ComboBoxPrint->currentIndex();
    m_options.output = ComboBoxPrinters->currentIndex();
    m_options.load(TicketOptions::fileName(dataFolder));
    for (int field = 0; field < TicketOptions::FieldCount; ++field)
        ComboBoxField[field]->setCurrentIndex(m_options.fields[field]);
    ComboBoxPrint->setCurrentIndex(m_options.printType);
    ComboBoxPrinters->setCurrentIndex(m_options.output);
    CheckBoxShowPrice->setChecked(m_options.showPrice);
    ButtonCustomLabel->setVisible(ProgramLauncher::current().programExists(QStringLiteral("Layoutbench")));
}

void TForm1::SaveOptions()
{
    for (int field = 0; field < TicketOptions::FieldCount; ++field)
        m_options.fields[field] = ComboBoxField[field]->currentIndex();
    m_options.printType = ComboBoxPrint->currentIndex();
    m_options.output = ComboBoxPrinters->currentIndex();
    m_options.showPrice = CheckBoxShowPrice->isChecked();
    // A file that cannot be written leaves the choices in force for this run.
    m_options.save(TicketOptions::fileName(Office::DMDB->Settings->GetDataPath()));
}

void TForm1::CheckBoxShowPriceClick()
{
    if (!m_loadingOptions)
        SaveOptions();
}

void TForm1::ButtonPrintClick()
{
    SaveOptions();
    m_loadingOptions = true;
    LoadOptions();
    m_loadingOptions = false;
    if (m_queue->totalTickets() == 0) {
        Office::DMDB->ShowMsg(QStringLiteral("There are no barcodes to print!"));
        return;
    }
    if (!confirmLargeRun(TicketQueue::totalTickets(RowsToPrint()), QStringLiteral("print")))
        return;
    if (PrintLabels)
        PrintLabels(*this);
}

std::unique_ptr<Labels::LabelSource> TForm1::MakeLabels() const
{
    // The rows are read from the database as the labels are asked for, never copied whole:
    // all of the queue a page at a time in the grid's order, or the selected rows by key.
    DbSession &session = Office::DMDB->DBSessionRemote;
    std::unique_ptr<QueueRowReader> rows;
    if (m_options.printType == TicketOptions::PrintAll) {
        rows = std::make_unique<QueuePageReader>(session, queueSettings(), m_sort);
    } else {
        QList<QPair<QString, qint64>> keys;
        if (m_options.printType == TicketOptions::PrintSelected) {
            for (const QueueRow &row : SelectedRows())
                keys.append({row.plu, row.branchId});
        }
        rows = std::make_unique<QueueKeyReader>(session, queueSettings(), std::move(keys));
    }
    return std::make_unique<QueueLabelSource>(std::move(rows), m_options);
}

void TForm1::RunLabelPrint()
{
    Labels::LabelPrintRequest request{LabelsFolder, ImagesFolder, Office::DMDB->Settings->LOUseImages,
                                      CheckBoxShowPrice->isChecked(), m_options.customLabelIndex};
    m_labelPrint->run(
        request,
        [this](int customLabelIndex) {
            m_options.customLabelIndex = customLabelIndex;
            SaveOptions();
        },
        [this] { return MakeLabels(); }, this);
}
