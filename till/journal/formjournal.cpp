/*
 * Looks up past sales, shows the lines and tenders of the selected one and prints duplicates of
 * receipts. A search turns the number field and the two dates into a filter, fills the upper grid
 * and selects its first sale; a change of row there reloads both lower grids. The sale number in
 * column 0 of the upper grid is what ties the lower grids and the Print key to a sale. The
 * constructor does not set the dates, so FormShow has to run before a search by day.
 */
#include "till/journal/formjournal.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/look.h"
#include "common/forms/uppercasevalidator.h"
#include "core/formats.h"
#include "platform/messages/messages.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/touchlook.h"
#include "till/foundation/windowkeys.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString Caption = QStringLiteral("Message");
// Rows that one press of Up or Down moves the selection.
constexpr int PageRows = 3;

struct Column
{
    const char *header;
    int width;
};

// The order must match the column numbers in FillTransactions, and the number must stay in column
// 0, where the row handler and the Print key read it back. Each list must have no more entries
// than the column count its grid is created with (7, 5 and 7), because clearGrid uses the header
// item it has just set.
const QList<Column> TransactionColumns = {{"Transaction No:", 170}, {"Date:", 132},  {"Time:", 132},
                                          {"Staff:", 200},           {"Items:", 70},  {"Amount:", 90},
                                          {"Discount:", 132}};
const QList<Column> ItemColumns = {{"PLU:", 132}, {"Description:", 396}, {"Qty:", 132}, {"Amount:", 132}, {"Discount:", 132}};
// ShowTenders fills the first four columns; the second has no header and carries the word CHANGE.
// The last three stay empty.
const QList<Column> TenderColumns = {{"Name:", 132}, {"", 132}, {"Type:", 132}, {"Amount:", 132},
                                     {"", 132},      {"", 132}, {"", 132}};

// Builds a grid in which a row is selected as a whole, one at a time, so the current row alone
// says which entry is meant.
QTableWidget *journalGrid(QWidget *parent, const QString &name, int columns)
{
    auto *grid = new QTableWidget(2, columns, parent);
    grid->setObjectName(name);
    // Both of Qt's own headers are hidden because row 0 carries the captions as ordinary cells.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(32);
    grid->horizontalHeader()->setDefaultSectionSize(132);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFont(Look::verdana(14));
    TouchLook::highlightFocus(grid);
    return grid;
}

void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    // The grid takes ownership of the item and deletes the one it replaces, so cells can be
    // rewritten freely. The flags leave out editing.
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, column, item);
}

// Empties the grid, writes its headers in row 0 and leaves one empty data row.
void clearGrid(QTableWidget *grid, const QList<Column> &columns)
{
    // This drops the header cells as well, which is why they are written again below. The data row
    // is left without items, and the row handler and the Print key take a missing item to mean
    // that there is no sale.
    grid->clearContents();
    grid->setRowCount(2);
    for (int column = 0; column < columns.size(); ++column) {
        setCell(grid, 0, column, QString::fromLatin1(columns.at(column).header));
        grid->item(0, column)->setFont(Look::verdana(14, true));
        // Without the selectable flag the headers cannot be highlighted like a sale. Row 0 can
        // still become the current row, so the code that reads the current row checks for 1 or
        // more.
        grid->item(0, column)->setFlags(Qt::ItemIsEnabled);
        grid->setColumnWidth(column, columns.at(column).width);
    }
}

QString dateText(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString timeText(const QTime &time)
{
    // The long time form without a time zone.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Takes out the zone letters with the spaces around them: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace

void TFormJournal::Execute(TDMHWS &hws, Till::TDMDB &db, QWidget *parent)
{
    // The form lives on the stack and holds references to hws and db, so both must outlast the
    // modal loop.
    TFormJournal form(hws, db, parent);
    form.FormShow();
    Dialogs::exec(form);
}

// Builds the window in code: title bar, search row, the two grid areas with the side keys, then
// the cleared grids and last the signal connections. Object names are set on the widgets because
// the tests find them by name.
TFormJournal::TFormJournal(TDMHWS &hws, Till::TDMDB &db, QWidget *parent)
    : QDialog(parent)
    , m_hws(hws)
    , m_db(db)
{
    setObjectName(QStringLiteral("FormJournal"));
    // Transaction numbers are typed or scanned in here.
    markWindowKeys(*this, WindowKeys::Text);
    setWindowTitle(QStringLiteral("Journal"));
    TouchLook::dialogFrame(this);
    setFixedSize(983, 720);
    Look::fillBackground(this, QColor(221, 221, 255));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("Journal"), 60);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *search = new QHBoxLayout;
    search->setContentsMargins(8, 4, 8, 4);
    const auto label = [this](const QString &text) {
        auto *caption = new QLabel(text, this);
        caption->setFont(Look::verdana(14, true));
        return caption;
    };
    EditJournalTransaction = new QLineEdit(this);
    EditJournalTransaction->setObjectName(QStringLiteral("EditJournalTransaction"));
    // Longer than a transaction number, so that a scan with extra characters still fits; the
    // search cuts it to length.
    EditJournalTransaction->setMaxLength(20);
    EditJournalTransaction->setValidator(new UpperCaseValidator(EditJournalTransaction));
    EditJournalTransaction->setFont(Look::verdana(18, true));
    // Routes key presses through eventFilter, which turns Enter into a search.
    EditJournalTransaction->installEventFilter(this);
    TouchLook::highlightFocus(EditJournalTransaction);
    const QString shortDate = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Works on the addresses of the two members, so both pickers are made alike and only their
    // object names differ.
    for (QDateEdit **picker : {&DateTimePickerJournalStart, &DateTimePickerJournalEnd}) {
        *picker = new QDateEdit(this);
        (*picker)->setCalendarPopup(true);
        (*picker)->setDisplayFormat(shortDate);
        (*picker)->setFont(Look::verdana(16));
        TouchLook::highlightFocus(*picker);
    }
    DateTimePickerJournalStart->setObjectName(QStringLiteral("DateTimePickerJournalStart"));
    DateTimePickerJournalEnd->setObjectName(QStringLiteral("DateTimePickerJournalEnd"));
    ButtonSearch = TouchLook::key(this, QStringLiteral("ButtonSearch"), QStringLiteral("Search"));
    ButtonPrint = TouchLook::key(this, QStringLiteral("ButtonPrint"), QStringLiteral("Print"));
    for (QAbstractButton *key : {ButtonSearch, ButtonPrint})
        key->setFont(Look::verdana(14, true));
    auto *fields = new QVBoxLayout;
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(label(QStringLiteral("Transaction Barcode:")));
    numberRow->addWidget(EditJournalTransaction, 1);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(label(QStringLiteral("Start Date:")));
    dateRow->addWidget(DateTimePickerJournalStart);
    dateRow->addSpacing(12);
    dateRow->addWidget(label(QStringLiteral("End Date:")));
    dateRow->addWidget(DateTimePickerJournalEnd);
    dateRow->addStretch();
    fields->addLayout(numberRow);
    fields->addLayout(dateRow);
    search->addLayout(fields, 1);
    search->addWidget(ButtonSearch);
    search->addWidget(ButtonPrint);
    layout->addLayout(search);

    StringGridJournalTrans = journalGrid(this, QStringLiteral("StringGridJournalTrans"), 7);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setFont(Look::verdana(14, true));
    StringGridJournalItems = journalGrid(PageControl, QStringLiteral("StringGridJournalItems"), 5);
    StringGridJournalTenders = journalGrid(PageControl, QStringLiteral("StringGridJournalTenders"), 7);
    // Items must stay the first tab: the tab handler below and FormShow both take index 0 to be
    // the items grid.
    PageControl->addTab(StringGridJournalItems, QStringLiteral("Items"));
    PageControl->addTab(StringGridJournalTenders, QStringLiteral("Tenders"));

    auto *grids = new QVBoxLayout;
    grids->addWidget(StringGridJournalTrans, 1);
    grids->addWidget(PageControl, 1);
    ButtonUp = TouchLook::key(this, QStringLiteral("ButtonUp"), QStringLiteral("Up"));
    ButtonDown = TouchLook::key(this, QStringLiteral("ButtonDown"), QStringLiteral("Down"));
    ButtonClose2 = TouchLook::key(this, QStringLiteral("ButtonClose2"), QStringLiteral("Close"));
    for (QAbstractButton *key : {ButtonUp, ButtonDown, ButtonClose2})
        key->setFont(Look::verdana(14, true));
    auto *side = new QVBoxLayout;
    side->addWidget(ButtonUp);
    side->addWidget(ButtonDown);
    side->addStretch();
    side->addWidget(ButtonClose2);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    middle->addLayout(grids, 1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    // Writes the headers before any signal is connected, so building the window starts no query.
    ClearTransactions();
    ClearItems();
    ClearTenders();

    // Kept as a replaceable function so that a test can catch the lines instead of printing. The
    // receipt site is asked for at each print, not once when the window is built.
    PrintLines = [this](const QStringList &lines, QString *error) {
        return ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws))
            .PrintList(lines, QStringLiteral("Transaction"), true, error);
    };

    connect(ButtonSearch, &QAbstractButton::clicked, this, &TFormJournal::ButtonSearchClick);
    connect(ButtonPrint, &QAbstractButton::clicked, this, &TFormJournal::ButtonPrintClick);
    connect(ButtonUp, &QAbstractButton::clicked, this, &TFormJournal::ButtonUpClick);
    connect(ButtonDown, &QAbstractButton::clicked, this, &TFormJournal::ButtonDownClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormJournal::ButtonCloseClick);
    connect(ButtonClose2, &QAbstractButton::clicked, this, &TFormJournal::ButtonCloseClick);
    // Moving between cells of the same row is ignored, so the sale's lines and tenders are not
    // queried again for nothing.
    connect(StringGridJournalTrans, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow)
                    StringGridJournalTransClick();
            });
    // Up and Down act on the focused grid, so a change of tab hands the focus to the grid that has
    // just come into view.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        (index == 0 ? StringGridJournalItems : StringGridJournalTenders)->setFocus();
    });
}

// Builds a number with sequence 0 just to measure it, so the length follows the branch and till
// numbers at each call. Without settings both count as 1.
int TFormJournal::NumberLength() const
{
    const TPOSSetupClass *settings = m_db.Settings();
    return Formats::transactionNumber(settings ? settings->TillBranchID : 1, settings ? settings->TillPOSID : 1, 0).size();
}

void TFormJournal::showMessage(const QString &text)
{
    m_hws.ShowMsg(text, Caption);
}

// Sets both dates to today, so a search with an empty number covers the current day. The focus is
// set last because a change of tab would move it to a grid.
void TFormJournal::FormShow()
{
    DateTimePickerJournalStart->setDate(QDate::currentDate());
    DateTimePickerJournalEnd->setDate(QDate::currentDate());
    PageControl->setCurrentIndex(0);
    EditJournalTransaction->setFocus();
}

bool TFormJournal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditJournalTransaction && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditJournalTransactionKeyPress(key);
            // The key is consumed here; otherwise it would go on to the dialog, where Enter
            // presses the default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormJournal::EditJournalTransactionKeyPress(int key)
{
    // Goes through the button, so Enter and a tap on Search take the same path.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ButtonSearch->click();
}

// Runs the search and shows either its sales or a message. The wait notice is closed before any
// message or new grid content appears.
void TFormJournal::ButtonSearchClick()
{
    TWaitClass wait;
    wait.Show(QStringLiteral("Please wait... Querying for information!"));
    m_hws.ParkCursor();
    const int length = NumberLength();
    // A scanned barcode can carry more characters than the number: with a length of 12,
    // "0302000000019" is cut to "030200000001". The field is changed too, so the user sees what
    // was searched for.
    if (EditJournalTransaction->text().size() > length)
        EditJournalTransaction->setText(EditJournalTransaction->text().left(length));
    try {
        const JournalSearch::Filter filter =
            JournalSearch::FilterFor(EditJournalTransaction->text(), DateTimePickerJournalStart->date(),
                                     DateTimePickerJournalEnd->date(), length);
        const QList<JournalSearch::Sale> sales = JournalSearch(m_db.SessionLocal).Find(filter);
        wait.Close();
        if (sales.isEmpty()) {
            // The grids keep what they showed.
            showMessage(QStringLiteral("Unable to find any transactions."));
            return;
        }
        FillTransactions(sales);
        // With the focus on the sales, Up and Down work at once without a tap on the grid.
        StringGridJournalTrans->setFocus();
    } catch (const std::exception &exception) {
        // When the query throws, the notice is still up and has to go before the error is shown.
        wait.Close();
        m_hws.LogException(exception);
        showMessage(TDMHWS::ExceptionMessage(exception));
    }
}

void TFormJournal::FillTransactions(const QList<JournalSearch::Sale> &sales)
{
    ClearTransactions();
    QTableWidget *grid = StringGridJournalTrans;
    // Blocked so that selecting the first sale does not load its details through the signal; the
    // call at the end does that once. That call is needed in any case, since no change of row is
    // reported when row 1 was already current.
    grid->blockSignals(true);
    // One row more than there are sales, for the headers; the sale at index 0 goes to row 1.
    grid->setRowCount(int(sales.size()) + 1);
    for (int index = 0; index < sales.size(); ++index) {
        const JournalSearch::Sale &sale = sales.at(index);
        const int row = index + 1;
        setCell(grid, row, 0, sale.transactionNo);
        setCell(grid, row, 1, dateText(sale.date));
        setCell(grid, row, 2, timeText(sale.time));
        setCell(grid, row, 3, sale.staff);
        setCell(grid, row, 4, QString::number(sale.items));
        setCell(grid, row, 5, sale.amount.toText());
        setCell(grid, row, 6, sale.discount.toText());
    }
    grid->setCurrentCell(1, 0);
    grid->blockSignals(false);
    StringGridJournalTransClick();
}

// Loads the lower grids for the current sale. It does nothing on the header row, with no current
// row (-1), or on the empty row of a cleared grid, which has no item.
void TFormJournal::StringGridJournalTransClick()
{
    const int row = StringGridJournalTrans->currentRow();
    const QTableWidgetItem *number = row >= 1 ? StringGridJournalTrans->item(row, 0) : nullptr;
    if (!number)
        return;
    try {
        ShowItems(number->text());
        ShowTenders(number->text());
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        showMessage(TDMHWS::ExceptionMessage(exception));
    }
}

void TFormJournal::ShowItems(const QString &transactionNo)
{
    // Cleared before the query, so if that throws, the lines of the previously selected sale are
    // not left under the new one.
    ClearItems();
    const QList<JournalSearch::Line> lines = JournalSearch(m_db.SessionLocal).Lines(transactionNo);
    QTableWidget *grid = StringGridJournalItems;
    // At least two rows: a sale without lines keeps one empty data row, and three lines give four
    // rows.
    grid->setRowCount(std::max(2, int(lines.size()) + 1));
    for (int index = 0; index < lines.size(); ++index) {
        const JournalSearch::Line &line = lines.at(index);
        setCell(grid, index + 1, 0, line.plu);
        setCell(grid, index + 1, 1, line.description);
        setCell(grid, index + 1, 2, QString::number(line.quantity));
        setCell(grid, index + 1, 3, line.amount.toText());
        setCell(grid, index + 1, 4, line.discount.toText());
    }
}

void TFormJournal::ShowTenders(const QString &transactionNo)
{
    ClearTenders();
    const QList<JournalSearch::Tender> tenders = JournalSearch(m_db.SessionLocal).Tenders(transactionNo);
    QTableWidget *grid = StringGridJournalTenders;
    grid->setRowCount(std::max(2, int(tenders.size()) + 1));
    for (int index = 0; index < tenders.size(); ++index) {
        const JournalSearch::Tender &tender = tenders.at(index);
        // The sale stores its change row first.
        setCell(grid, index + 1, 0, index == 0 ? QString() : tender.name);
        setCell(grid, index + 1, 1, index == 0 ? QStringLiteral("CHANGE") : QString());
        setCell(grid, index + 1, 2, tender.type);
        setCell(grid, index + 1, 3, tender.amount.toText());
    }
}

void TFormJournal::ClearTransactions()
{
    clearGrid(StringGridJournalTrans, TransactionColumns);
}

void TFormJournal::ClearItems()
{
    clearGrid(StringGridJournalItems, ItemColumns);
}

void TFormJournal::ClearTenders()
{
    clearGrid(StringGridJournalTenders, TenderColumns);
}

// Checks the right first, then the selection, so without the right the user is not asked to select
// a sale.
void TFormJournal::ButtonPrintClick()
{
    if (!m_db.CheckSecurity(QStringLiteral("Re-Print Receipt"), true))
        return;
    QString number;
    const int row = StringGridJournalTrans->currentRow();
    if (StringGridJournalTrans->rowCount() > 1 && row >= 1 && StringGridJournalTrans->item(row, 0))
        number = StringGridJournalTrans->item(row, 0)->text();
    if (number.isEmpty()) {
        showMessage(QStringLiteral("Please select a transaction."));
        return;
    }
    // False means that no receipt could be used. A failed print returns true, because its reason
    // has already been shown and a second message would contradict it.
    if (!ReprintReceipt(number))
        showMessage(QStringLiteral("Could not find transaction receipt\n\n") + number);
}

// Finds the receipt saved for the sale, puts the duplicate heading before its lines and hands them
// to PrintLines. An exception on the way is logged and counts as a receipt not found.
bool TFormJournal::ReprintReceipt(const QString &transactionNo)
{
    try {
        const QString path = JournalSearch::ReceiptFile(m_hws.Settings->GetDataPath(), transactionNo);
        if (path.isEmpty())
            return false;
        const QStringList lines =
            JournalSearch::DuplicateLines(ReceiptPrinting::LoadReceiptFile(path), ReceiptPrinting::TitleDateTime());
        QString error;
        if (!PrintLines(lines, &error)) {
            // The receipt was found: the cashier is told why no duplicate came out.
            m_hws.LogException(error);
            showMessage(error);
        }
        return true;
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        return false;
    }
}

// Moves the selection by the given number of rows, up when negative, in whichever of the three
// grids has the focus. With the focus elsewhere nothing moves.
void TFormJournal::page(int rows)
{
    m_hws.ParkCursor();
    auto *grid = qobject_cast<QTableWidget *>(focusWidget());
    if (grid != StringGridJournalTrans && grid != StringGridJournalItems && grid != StringGridJournalTenders)
        return;
    const int last = grid->rowCount() - 1;
    if (last < 1)
        return;
    // Kept between the first data row and the last row, so the headers are never selected: with 9
    // as the last row, 7 + 3 gives 9, and 2 - 3 gives 1.
    const int row = std::clamp(grid->currentRow() + rows, 1, last);
    grid->setCurrentCell(row, 0);
}

void TFormJournal::ButtonUpClick()
{
    page(-PageRows);
}

void TFormJournal::ButtonDownClick()
{
    page(PageRows);
}

void TFormJournal::ButtonCloseClick()
{
    // Ends the modal loop, which lets Execute return.
    accept();
}
