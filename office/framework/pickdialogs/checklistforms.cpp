// The three check-list dialogs: one implementation behind their own names and looks.
#include "office/framework/pickdialogs/formselectlist.h"
#include "office/framework/pickdialogs/formsizesscales.h"
#include "office/framework/pickdialogs/formsupplierchecklist.h"

#include "office/framework/pickdialogs/dialoglook.h"
#include "platform/messages/messages.h"

// Hands the base its names and texts, then publishes the base's widgets under this form's own
// names. The pointers are aliases: the base constructor has created the widgets by the time the
// body runs, and they stay children of the dialog, so they must not be deleted through these
// members.
TFormSelectList::TFormSelectList(QWidget *parent)
    : CheckListDialog({QStringLiteral("FormSelectList"), QStringLiteral("FormSelectList"), QStringLiteral("PanelTitle"),
                       QString(), QStringLiteral("CheckListBoxInfo"), DialogLook::FixedBlue,
                       QStringLiteral("SpeedButtonSelectAll"), QStringLiteral("SpeedButtonSelectNone"),
                       QStringLiteral("BitBtnOK"), QStringLiteral("BitBtnCancel")},
                      parent)
{
    PanelTitle = m_title;
    CheckListBoxInfo = m_list;
    Panel4 = m_foundCaption;
    PanelFound = m_found;
    SpeedButtonSelectAll = m_selectAll;
    SpeedButtonSelectNone = m_selectNone;
    BitBtnOK = m_ok;
    BitBtnCancel = m_cancel;
}

int TFormSelectList::Execute(const QString &title)
{
    // The caption and title given at construction are only fillers, an object name and an empty
    // text, so the real title goes in before the dialog is shown.
    SetTitle(title);
    return Dialogs::exec(*this);
}

TFormSizesScales::TFormSizesScales(QWidget *parent)
    : CheckListDialog({QStringLiteral("FormSizesScales"), QStringLiteral("Sizes Scales"), QStringLiteral("Panel1"),
                       QStringLiteral("Sizes Scales"), QStringLiteral("CheckListBox1"), 0x00FFFF,
                       QStringLiteral("SpeedButton2"), QStringLiteral("SpeedButton3"), QStringLiteral("BitBtn1"),
                       QStringLiteral("BitBtn2")},
                      parent)
{
    Panel1 = m_title;
    CheckListBox1 = m_list;
    Panel4 = m_foundCaption;
    PanelFound = m_found;
    // The numbering differs from TFormSuppliers: SpeedButton2 ticks every line here but unticks
    // every line there.
    SpeedButton2 = m_selectAll;
    SpeedButton3 = m_selectNone;
    BitBtn1 = m_ok;
    BitBtn2 = m_cancel;
}

namespace Office::Reports {

// The colour -1 leaves out the count bar, so there is no Panel4 or PanelFound to publish and a
// call to SetFound changes nothing.
TFormSuppliers::TFormSuppliers(QWidget *parent)
    : CheckListDialog({QStringLiteral("FormSuppliers"), QStringLiteral("Select Suppliers:"), QStringLiteral("PanelTop"),
                       QStringLiteral("Suppliers:"), QStringLiteral("CheckListBox1"), -1, QStringLiteral("SpeedButton1"),
                       QStringLiteral("SpeedButton2"), QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")},
                      parent)
{
    PanelTop = m_title;
    CheckListBox1 = m_list;
    SpeedButton1 = m_selectAll;
    SpeedButton2 = m_selectNone;
    BitBtn1 = m_ok;
    BitBtn2 = m_cancel;
}

} // namespace Office::Reports
