/*
 * Creates and styles the widgets that the pick dialogs are put together from, so that frames,
 * panels, buttons and grids look alike. The functions keep no state: each works on the widget or
 * parent it is given. The makers return a child that its parent deletes but that the caller still
 * has to lay out. Colours pass through vclColour on their way to a widget, so callers hand over
 * numbers of the same kind as the header's constants.
 */
#include "office/framework/pickdialogs/dialoglook.h"

#include "common/forms/look.h"


#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace DialogLook {

void fill(QWidget *widget, int colour)
{
    Look::fillBackground(widget, vclColour(colour));
}

void dialogFrame(QDialog *dialog, const QString &objectName, const QString &caption, int background)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // This replaces the whole set of flags: CustomizeWindowHint drops the default decorations and
    // WindowTitleHint brings back the title alone. Qt hides a visible window when its flags
    // change, so the call belongs before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fill(dialog, background);
}

QLabel *titlePanel(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(objectName);
    title->setAlignment(Qt::AlignCenter);
    fill(title, 0xFFFFFF);
    QFont font = title->font();
    font.setPointSize(16);
    font.setBold(true);
    title->setFont(font);
    title->setFixedHeight(48);
    return title;
}

QLabel *panel(QWidget *parent, const QString &objectName, const QString &text, int colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(80);
    fill(label, colour);
    return label;
}

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(objectName);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then click one
    // that the user did not mean.
    pushButton->setAutoDefault(false);
    return pushButton;
}

QPushButton *okButton(QDialog *dialog, const QString &objectName, bool isDefault)
{
    QPushButton *ok = button(dialog, objectName, QStringLiteral("OK"));
    ok->setDefault(isDefault);
    // accept is virtual, so a dialog that overrides it, as TFormAddProducts does, gets to check
    // its input before closing.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

QPushButton *cancelButton(QDialog *dialog, const QString &objectName, const QString &caption)
{
    QPushButton *cancel = button(dialog, objectName, caption);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cancel;
}

void setHeaderColour(QTableView *grid, int colour, int pointSize)
{
    const QColor background = vclColour(colour);
    // The arg calls fill %1 and then %2; the colour name has the form #rrggbb and brings in no
    // marker of its own.
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; font-weight: bold; font-size: %2pt;"
                       " border: 1px solid gray; padding-left: 2px; }")
            .arg(background.name())
            .arg(pointSize));
}

void resultsGrid(QTableView *grid, const QString &objectName, int defaultColumnWidth, int rowHeight)
{
    grid->setObjectName(objectName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A later setHeaderColour call replaces this whole style sheet, so a caller wanting another
    // header colour makes it after resultsGrid.
    setHeaderColour(grid, FixedBlue, 10);
}

} // namespace DialogLook
