/*
 * Shows the X/Z switches as a check list and keeps the marks, the Switches field and the file in
 * step. Execute stores Folder and opens the window; showEvent then loads the switches and sets the
 * marks. A tap arrives in eventFilter, which passes it to CheckListBoxXZReportsMouseUp to flip one
 * mark, and CheckListBoxXZReportsClick copies the marks to Switches and saves them. The row number
 * ties the list to the Groups table.
 */
#include "till/manager/formconfig.h"

#include "platform/messages/messages.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace {

// Pairs a row's caption with a pointer to its bool in XZSwitches, so loading and saving loop over
// one table. A new switch needs an entry here to get a row.
struct Group
{
    const char *caption;
    bool XZSwitches::*value;
};

// The check list's rows, in the order of the file's keys.
const Group Groups[] = {
    {"CASHIER REPORTS", &XZSwitches::cashier},   {"DEPARTMENT REPORTS", &XZSwitches::departments},
    {"GIFT VOUCHER REPORTS", &XZSwitches::giftVouchers}, {"PRODUCT REPORTS", &XZSwitches::products},
    {"TOTALS REPORT", &XZSwitches::totals},      {"VAT REPORT", &XZSwitches::vat},
};
// Six rows take 6 x 59 = 354 pixels. The list has no scroll bars, so they must fit in the fixed
// window.
constexpr int RowHeight = 59;

// Check marks as large as the rows' letters, for a finger to see.
class LargeMarksStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return 40;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TFormConfig::TFormConfig(QWidget *parent)
    : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("FormConfig"));
    setWindowTitle(QStringLiteral("X/Z Read Config"));
    TouchLook::dialogFrame(this);
    setFixedSize(819, 552);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelTop = TouchLook::titlePanel(this, QStringLiteral("PanelTop"), QStringLiteral("X/Z Read Config"), 95);
    ButtonClose = TouchLook::closeKey(PanelTop);
    layout->addWidget(PanelTop);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: white; border-radius: 24px; }"));
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(20, 16, 20, 16);
    CheckListBoxXZReports = new QListWidget(panel);
    CheckListBoxXZReports->setObjectName(QStringLiteral("CheckListBoxXZReports"));
    CheckListBoxXZReports->setFont(Look::verdana(48));
    CheckListBoxXZReports->setFrameShape(QFrame::NoFrame);
    auto *marks = new LargeMarksStyle;
    // setStyle does not take ownership, so the list is made the parent and deletes the style with
    // itself.
    marks->setParent(CheckListBoxXZReports);
    CheckListBoxXZReports->setStyle(marks);
    // The list takes no focus, so key presses are not caught by it.
    CheckListBoxXZReports->setFocusPolicy(Qt::NoFocus);
    CheckListBoxXZReports->setSelectionMode(QAbstractItemView::NoSelection);
    CheckListBoxXZReports->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBoxXZReports->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Group &group : Groups) {
        auto *item = new QListWidgetItem(QString::fromLatin1(group.caption), CheckListBoxXZReports);
        // The tap toggles the mark (CheckListBoxXZReportsMouseUp), not the list itself.
        item->setFlags(Qt::ItemIsEnabled);
        // An item shows a check box only once it has a check state; showSwitches sets the real
        // one.
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, RowHeight));
    }
    // Mouse events of a scroll area go to its viewport, so the filter is put there and not on the
    // list.
    CheckListBoxXZReports->viewport()->installEventFilter(this);
    inner->addWidget(CheckListBoxXZReports);
    layout->addSpacing(12);
    auto *margins = new QHBoxLayout;
    margins->setContentsMargins(24, 0, 24, 24);
    margins->addWidget(panel);
    layout->addLayout(margins, 1);

    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormConfig::ButtonCloseClick);
}

void TFormConfig::Execute(const QString &folder)
{
    // Folder must be set before the window opens, because showEvent loads from it.
    Folder = folder;
    if (!Folder.endsWith(u'/'))
        Folder += u'/';
    Dialogs::exec(*this);
}

// The switches are read again each time the window shows, so the marks start from the file and not
// from the last visit.
void TFormConfig::showEvent(QShowEvent *event)
{
    KeyPreviewDialog::showEvent(event);
    LoadSettings();  // FormShow
}

void TFormConfig::LoadSettings()
{
    QString problem;
    // After a problem is reported, the marks still follow whatever load returned.
    Switches = XZSwitches::load(Folder, &problem);
    if (!problem.isEmpty())
        Messages::show(problem, QString(), MessageKind::Error);
    showSwitches();
}

void TFormConfig::showSwitches()
{
    for (int row = 0; row < CheckListBoxXZReports->count(); ++row)
        CheckListBoxXZReports->item(row)->setCheckState(Switches.*Groups[row].value ? Qt::Checked : Qt::Unchecked);
}

// A failed save undoes nothing: the marks and Switches stay as tapped, and the next tap writes all
// six again.
void TFormConfig::SaveSettings()
{
    QString error;
    if (!Switches.save(Folder, &error))
        Messages::show(error, QString(), MessageKind::Error);
}

// Reads every row, not just the tapped one, so the marks must already be up to date when this is
// called.
void TFormConfig::CheckListBoxXZReportsClick()
{
    for (int row = 0; row < CheckListBoxXZReports->count(); ++row)
        Switches.*Groups[row].value = CheckListBoxXZReports->item(row)->checkState() == Qt::Checked;
    SaveSettings();
}

void TFormConfig::CheckListBoxXZReportsMouseUp(Qt::MouseButton button, const QPoint &point)
{
    if (button != Qt::LeftButton)
        return;
    // The point is in viewport coordinates, as itemAt expects; it gives null where there is no
    // row.
    QListWidgetItem *item = CheckListBoxXZReports->itemAt(point);
    if (!item)
        return;
    // The mark is flipped first, because the call below takes the switches from the marks.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    CheckListBoxXZReportsClick();
}

bool TFormConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CheckListBoxXZReports->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        CheckListBoxXZReportsMouseUp(mouse->button(), mouse->position().toPoint());
        // The release counts as handled, so the list itself does not get it.
        return true;
    }
    return KeyPreviewDialog::eventFilter(watched, event);
}

void TFormConfig::ButtonCloseClick()
{
    // Nothing is left to save here, as each tap has already done so.
    accept();
}
