#include "reports/shell/reportshellform.h"

#include "common/dialogs/waitclass.h"
#include "common/forms/look.h"
#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/nameidcombobox.h"
#include "office/framework/officeapplication.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

bool CheckDateRange(const QDate &start, const QDate &end, const QString &message)
{
    if (start > end) {
        Office::DMDB->ShowMsg(message);
        return false;
    }
    return true;
}

namespace {

// The selection row's height without a scroll bar.
constexpr int SelectionHeight = 107;
// The foot's height (the totals) without a scroll bar.
constexpr int FootHeight = 42;

QWidget *panel(QWidget *parent, const QString &name, int height, const QColor &colour)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    if (height > 0)
        widget->setFixedHeight(height);
    Look::fillBackground(widget, colour);
    return widget;
}

// A row of panels that scrolls sideways where the screen is narrower than it is; the row
// around it grows by the scroll bar while one is shown, so its panels keep their height.
QHBoxLayout *sidewaysRow(QScrollArea *area, const QString &rowName, QWidget *grower, int height)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *row = new QWidget(area);
    row->setObjectName(rowName);
    Look::fillBackground(row, Qt::white);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    area->setWidget(row);
    QScrollBar *sideways = area->horizontalScrollBar();
    QObject::connect(sideways, &QScrollBar::rangeChanged, grower, [grower, sideways, height](int, int maximum) {
        grower->setFixedHeight(height + (maximum > 0 ? sideways->sizeHint().height() : 0));
    });
    return layout;
}

QLabel *textPanel(QWidget *parent, const QString &name, const QString &text, int height, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(height);
    label->setFont(font);
    Look::fillBackground(label, Qt::white);
    return label;
}

QToolButton *flatButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(40, 40));
    button->setToolTip(text);
    return button;
}

// A rounded light blue frame around a control (the run button and the print images).
QWidget *roundedShape(QWidget *parent, QWidget *content)
{
    auto *shape = new QWidget(parent);
    shape->setObjectName(content->objectName() + QStringLiteral("Shape"));
    shape->setAttribute(Qt::WA_StyledBackground);
    shape->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                             .arg(shape->objectName(), vclColour(PaleBlue).name()));
    auto *layout = new QHBoxLayout(shape);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(content);
    // As wide as its content: the selection's stretch takes the free room.
    shape->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return shape;
}

} // namespace

QString branchQuerySql(BranchQuery variant)
{
    switch (variant) {
    case BranchQuery::Dayclose:
    case BranchQuery::Grossview:
    case BranchQuery::Vendorscore:
        return QStringLiteral("SELECT ID, NAME FROM BRANCHES ORDER BY NAME NULLS FIRST, ID");
    case BranchQuery::Heapwatch:
        return QStringLiteral("SELECT * FROM BRANCHES ORDER BY NAME NULLS FIRST, ID");
    case BranchQuery::Drawercheck:
        return QStringLiteral("SELECT NAME, ID FROM BRANCHES ORDER BY NAME NULLS FIRST, ID");
    }
    return QString();
}

bool LoadBranchCombo(QComboBox *combo, BranchQuery variant, bool messageWhenEmpty)
{
    DbQuery &query = Office::DMDB->DBQueryRemote1;
    if (Office::DMDB->RunQuery(branchQuerySql(variant), {}, query) && !query.isEmpty()) {
        combo->clear();
        for (; !query.eof(); query.next())
            combo->addItem(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
        combo->setCurrentIndex(-1);
        return true;
    }
    if (messageWhenEmpty) {
        Messages::show(QStringLiteral("There is no Branches!"), QApplication::applicationDisplayName());
        EndOfficeProgram();
    }
    return false;
}

void DrawReferenceCell(QPainter *painter, const QRect &rect, int row, const QString &text, const QFont &gridFont)
{
    painter->save();
    QFont font = gridFont;
    if (row == 0) {
        painter->fillRect(rect, Qt::white);
        font.setPointSize(8);
        font.setBold(true);
    } else {
        painter->fillRect(rect, vclColour(PaleBlue));
    }
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

void DrawCellLook(QPainter *painter, const QRect &rect, const QString &text, const CellLook &look, const QFont &gridFont)
{
    painter->save();
    painter->fillRect(rect, look.background);
    QFont font = gridFont;
    if (look.pointSize > 0)
        font.setPointSize(look.pointSize);
    font.setBold(look.bold);
    painter->setFont(font);
    painter->setPen(look.pen);
    if (look.alignment & Qt::AlignRight)
        painter->drawText(rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter->drawText(rect.adjusted(1, 1, 0, 0), look.alignment, text);
    painter->restore();
}

void DrawDefaultGridCell(QPainter *painter, const QRect &rect, int row, const QString &text, const QWidget &grid)
{
    painter->save();
    painter->fillRect(rect, row == 0 ? grid.palette().button() : QBrush(Qt::white));
    painter->setFont(grid.font());
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

CellLook HeaderRowLook()
{
    CellLook look;
    look.bold = true;
    look.pointSize = 8;
    return look;
}

CellLook SignLook(double value)
{
    CellLook look;
    if (value < 0) {
        look.background = vclColour(255);
        look.pen = Qt::white;
    } else if (value == 0) {
        look.background = vclColour(65535);
    }
    return look;
}

class ReportGridView::Delegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    CellPainter cellPainter;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        if (cellPainter)
            cellPainter(painter, option.rect, index.column(), index.row(), text);
        else
            DrawReferenceCell(painter, option.rect, index.row(), text, option.font);
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, QColor(0, 0, 128, 40));
    }
};

ReportGridView::ReportGridView(ReportGrid *grid, QWidget *parent) : QTableView(parent), m_delegate(new Delegate(this))
{
    setModel(grid);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(Look::verdana(9));
    connect(grid, &ReportGrid::columnWidthChanged, this, [this](int column, int pixels) { setColumnWidth(column, pixels); });
    connect(grid, &QAbstractItemModel::modelReset, this, [this, grid] {
        for (int column = 0; column < grid->colCount(); ++column)
            setColumnWidth(column, grid->columnWidth(column));
    });
}

void ReportGridView::setCellPainter(CellPainter painter)
{
    m_delegate->cellPainter = std::move(painter);
}

ReportShellForm::ReportShellForm(const QString &title, const QString &runButtonName, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(title);
    Look::fillScreen(this);
    Look::fillBackground(this, Qt::white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelTop = textPanel(this, QStringLiteral("PanelTop"), title, 68, Look::verdana(29, true));
    ImageLogo = new QLabel(PanelTop);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setFixedSize(150, 65);
    ImageLogo->setScaledContents(true);
    ImageExit = flatButton(PanelTop, QStringLiteral("ImageExit"), QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    ImageExit->setFixedSize(60, 60);
    auto *top = new QHBoxLayout(PanelTop);
    top->setContentsMargins(2, 1, 2, 1);
    top->addWidget(ImageLogo);
    top->addStretch();
    top->addWidget(ImageExit);
    layout->addWidget(PanelTop);
    layout->addWidget(panel(this, QStringLiteral("Panel659"), 5, Qt::white));

    QWidget *panel612 = panel(this, QStringLiteral("Panel612"), 70, Qt::white);
    auto *hint = new QLabel(QStringLiteral("Move the mouse over an image and then left-click the mouse"), panel612);
    hint->setObjectName(QStringLiteral("Panel617"));
    hint->setFont(Look::verdana(13));
    hint->setAlignment(Qt::AlignCenter);
    auto *hintLayout = new QHBoxLayout(panel612);
    hintLayout->addWidget(roundedShape(panel612, hint));
    layout->addWidget(panel612);

    PanelMessage = textPanel(this, QStringLiteral("PanelMessage"), QString(), 26, Look::verdana(19));
    PanelMessage->setMouseTracking(true);
    PanelMessage->installEventFilter(this);
    layout->addWidget(PanelMessage);

    Panel1 = panel(this, QStringLiteral("Panel1"), SelectionHeight, Qt::white);
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);
    auto *selectionRow = new QHBoxLayout(Panel1);
    selectionRow->setContentsMargins(10, 4, 10, 4);
    // The selections scroll sideways where the screen is narrower than they are; the run button
    // and the print images stay at the right, always in reach.
    SelectionArea = new QScrollArea(Panel1);
    SelectionArea->setObjectName(QStringLiteral("SelectionArea"));
    m_selection = sidewaysRow(SelectionArea, QStringLiteral("Selections"), Panel1, SelectionHeight);
    m_selection->addStretch();
    RunButton = flatButton(Panel1, runButtonName, QStyle::SP_MediaPlay, QStringLiteral("Run Report"));
    RunButton->setText(QStringLiteral("Run Report"));
    RunButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    RunButton->setFont(Look::verdana(13, true));
    connect(RunButton, &QToolButton::clicked, this, &ReportShellForm::RunReport);
    PrintImages = new QStackedWidget(Panel1);
    PrintImages->setObjectName(QStringLiteral("PrintImages"));
    ButtonPrint = new QLabel(PrintImages);
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    ButtonPrint->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(40, 40));
    ButtonPrint->setAlignment(Qt::AlignCenter);
    ButtonPrint->setMouseTracking(true);
    ButtonPrint->installEventFilter(this);
    ButtonPrintOn = flatButton(PrintImages, QStringLiteral("ButtonPrintOn"), QStyle::SP_FileDialogContentsView, QStringLiteral("Print"));
    connect(ButtonPrintOn, &QToolButton::clicked, this, &ReportShellForm::PrintClick);
    PrintImages->addWidget(ButtonPrint);
    PrintImages->addWidget(ButtonPrintOn);
    PrintImages->setFixedSize(60, 60);
    selectionRow->addWidget(SelectionArea, 1);
    selectionRow->addWidget(roundedShape(Panel1, RunButton));
    selectionRow->addSpacing(12);
    selectionRow->addWidget(roundedShape(Panel1, PrintImages));
    layout->addWidget(Panel1);

    QWidget *panel3 = panel(this, QStringLiteral("Panel3"), 0, Qt::white);
    auto *gridLayout = new QVBoxLayout(panel3);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    Grid = new ReportGrid(this);
    StringGrid1 = new ReportGridView(Grid, panel3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setCellPainter([this](QPainter *painter, const QRect &rect, int column, int row, const QString &text) {
        DrawCell(painter, rect, column, row, text);
    });
    gridLayout->addWidget(StringGrid1);
    layout->addWidget(panel3, 1);

    Panel2 = panel(this, QStringLiteral("Panel2"), FootHeight, Qt::white);
    auto *foot = new QHBoxLayout(Panel2);
    foot->setContentsMargins(0, 0, 0, 0);
    // The totals scroll sideways too, where there are more than the screen is wide.
    TotalsArea = new QScrollArea(Panel2);
    TotalsArea->setObjectName(QStringLiteral("TotalsArea"));
    m_totals = sidewaysRow(TotalsArea, QStringLiteral("Totals"), Panel2, FootHeight);
    // The total panels are 40 high: the margins leave them inside the 42 of the foot.
    m_totals->setContentsMargins(10, 1, 10, 1);
    foot->addWidget(TotalsArea);
    layout->addWidget(Panel2);

    connect(ImageExit, &QToolButton::clicked, this, &ReportShellForm::ImageExitClick);

    StartUpAndLoadLogo(ImageLogo);
    StringGrid1->hide();
}

ReportShellForm::~ReportShellForm() = default;

QDate ReportShellForm::FirstDayOfWeek(const QDate &day)
{
    return day.addDays(1 - day.dayOfWeek());
}

QString ReportShellForm::Title() const
{
    return PanelTop->text();
}

bool ReportShellForm::ReportHasRun() const
{
    return !StringGrid1->isHidden();
}

void ReportShellForm::ClearReport()
{
    StringGrid1->hide();
    InitReportGrid();
}

void ReportShellForm::AddSelection(QWidget *widget)
{
    // In order, before the stretch that keeps them at the left.
    m_selection->insertWidget(m_selection->count() - 1, widget);
}

QDateEdit *ReportShellForm::AddDatePicker(const QString &name, const QString &caption, const QDate &date)
{
    auto *box = new QWidget(Panel1);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(caption, box);
    label->setFont(Look::verdana(13, true));
    auto *picker = new QDateEdit(date, box);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setFont(Look::verdana(13));
    layout->addWidget(label);
    layout->addWidget(picker);
    AddSelection(box);
    return picker;
}

QComboBox *ReportShellForm::AddCombo(const QString &name, const QString &caption, int width, bool namesOnly)
{
    auto *box = new QWidget(Panel1);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(caption, box);
    label->setFont(Look::verdana(13, true));
    QComboBox *combo = namesOnly ? new NameIdComboBox(box) : new QComboBox(box);  // a NAME=ID item shows its name
    combo->setObjectName(name);
    combo->setFont(Look::verdana(13));
    combo->setMinimumWidth(width);
    layout->addWidget(label);
    layout->addWidget(combo);
    AddSelection(box);
    return combo;
}

QToolButton *ReportShellForm::AddClearButton(const QString &name, QComboBox *combo)
{
    auto *button = new QToolButton(combo->parentWidget());
    button->setObjectName(name);
    button->setText(QStringLiteral("Clear"));
    button->setAutoRaise(true);
    button->setFont(Look::verdana(11));
    combo->parentWidget()->layout()->addWidget(button);
    connect(button, &QToolButton::clicked, combo, [combo] { combo->setCurrentIndex(-1); });
    return button;
}

ReportRadioGroup::ReportRadioGroup(const QString &caption, const QStringList &items, int itemIndex, QWidget *parent)
    : QWidget(parent), m_buttons(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    auto *label = new QLabel(caption, this);
    label->setFont(Look::verdana(13, true));
    layout->addWidget(label);
    for (int index = 0; index < items.size(); ++index) {
        auto *button = new QRadioButton(items[index], this);
        button->setFont(Look::verdana(12));
        m_buttons->addButton(button, index);
        layout->addWidget(button);
    }
    SetItemIndex(itemIndex);
    connect(m_buttons, &QButtonGroup::idClicked, this, &ReportRadioGroup::ItemChosen);
}

int ReportRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void ReportRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index))
        button->setChecked(true);
}

ReportRadioGroup *ReportShellForm::AddRadioGroup(const QString &name, const QString &caption, const QStringList &items,
                                                 int itemIndex)
{
    auto *group = new ReportRadioGroup(caption, items, itemIndex, Panel1);
    group->setObjectName(name);
    AddSelection(group);
    return group;
}

QLabel *ReportShellForm::AddTotalPanel(const QString &name, const QString &caption, int width)
{
    QWidget *totals = TotalsArea->widget();
    auto *captionPanel = textPanel(totals, name + QStringLiteral("Caption"), caption, 40, Look::verdana(13, true));
    auto *valuePanel = textPanel(totals, name, QString(), 40, Look::verdana(13, true));
    Look::fillBackground(valuePanel, vclColour(PaleBlue));
    valuePanel->setFixedWidth(width);
    m_totals->addWidget(captionPanel);
    m_totals->addWidget(valuePanel);
    return valuePanel;
}

void ReportShellForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void ReportShellForm::FormShow()
{
    m_shown = true;
    if (!ConnectAndCheckUser()) {
        EndOfficeProgram();
        return;
    }
    LoadSelections();
}

void ReportShellForm::RunReport()
{
    TWaitClass wait;
    bool found = false;
    try {
        // The checks may ask the database too (a list to pick from).
        if (!ValidateSelection())
            return;
        setEnabled(false);
        ClearReport();
        wait.Show(BusyMessage());
        m_wait = &wait;
        found = BuildReport();
        m_wait = nullptr;
    } catch (const std::exception &error) {
        // A failed query: no half-built result, the form usable again, the reason shown.
        m_wait = nullptr;
        wait.Close();
        ClearReport();
        setEnabled(true);
        Office::DMDB->ShowMsg(QStringLiteral("The report could not be run: ") + QString::fromUtf8(error.what()));
        return;
    }
    wait.Close();
    setEnabled(true);
    if (!found) {
        Office::DMDB->ShowMsg(EmptyResultMessage());
        return;
    }
    StringGrid1->show();
    StorePrintTexts();
}

void ReportShellForm::ShowProgress(const QString &text)
{
    if (m_wait)
        m_wait->Show(text);
}

void ReportShellForm::PrintClick()
{
    if (!ReportHasRun()) {
        Office::DMDB->ShowMsg(NotRunMessage());
        return;
    }
    PrintReport();
}

void ReportShellForm::ButtonPrintMouseMove()
{
    PrintImages->setCurrentWidget(ButtonPrintOn);
    PanelMessage->setText(QStringLiteral("Print"));
}

void ReportShellForm::Panel1MouseMove()
{
    PrintImages->setCurrentWidget(ButtonPrint);
    PanelMessage->clear();
}

void ReportShellForm::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawReferenceCell(painter, rect, row, text, StringGrid1->font());
}

void ReportShellForm::RunReportQuery(const QString &sql, const DbParams &params, DbQuery &query)
{
    if (!Office::DMDB->RunQuery(sql, params, query))
        throw ReportQueryError(Office::DMDB->LastError());
}

ReportQueryRunner ReportShellForm::QueryRunner()
{
    return &ReportShellForm::RunReportQuery;
}

void ReportShellForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ReportShellForm::eventFilter(QObject *watched, QEvent *event)
{
    // Switching the print image sends enter events of its own: not handled again, or the two
    // images would switch each other back without end.
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && !m_switchingPrintImage) {
        const QScopedValueRollback<bool> switching(m_switchingPrintImage, true);
        if (watched == ButtonPrint)
            ButtonPrintMouseMove();
        else if (watched == Panel1 || watched == PanelMessage)
            Panel1MouseMove();
    }
    return QWidget::eventFilter(watched, event);
}
