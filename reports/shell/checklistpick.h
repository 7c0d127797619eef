#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CheckListDialog;

// The pick loop of the reports that ask for a ticked set before a run (VAT rates, staff,
// categories): the dialog gets its title and its freshly loaded lines (none ticked, the count
// beside "Found:") and is shown; Cancel ends the loop with nothing, OK with no line ticked
// shows the message (through the data module) and the list again, OK with ticks gives the
// ticked lines in list order. The loader may throw (a failed list query); the error passes on.
struct CheckListPick
{
    bool accepted = false;
    QStringList lines;
};

CheckListPick PickFromCheckList(CheckListDialog &dialog, const QString &title,
                                const std::function<QStringList()> &loadLines, const QString &noneTickedMessage);
