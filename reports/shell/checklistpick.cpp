/*
 * Shows the caller's tick dialog again and again until it is cancelled or accepted with a tick.
 * Lines are loaded anew on every pass, so an exception from loadLines leaves before that pass
 * shows the dialog.
 */
#include "reports/shell/checklistpick.h"

#include "office/framework/dmdb.h"
#include "office/framework/pickdialogs/checklistdialog.h"
#include "platform/messages/messages.h"

CheckListPick PickFromCheckList(CheckListDialog &dialog, const QString &title,
                                const std::function<QStringList()> &loadLines, const QString &noneTickedMessage)
{
    for (;;) {
        dialog.SetTitle(title);
        const QStringList lines = loadLines();
        dialog.SetItems(lines);
        dialog.SetFound(int(lines.size()));
        if (Dialogs::exec(dialog) != QDialog::Accepted)
            return {};
        const QStringList ticked = dialog.CheckedItems();
        if (!ticked.isEmpty())
            return {true, ticked};
        Office::DMDB->ShowMsg(noneTickedMessage);
    }
}
