#pragma once

#include <QList>
#include <QString>

// The right each back-office program that changes data needs to start: the one Backwing checks
// before starting it (for the list editors, the one it checks before the Parameters menu that
// starts them). A program started directly, from a shell or a shortcut, is held to the same
// rule as one started from the menu.
class ProgramRights
{
public:
    struct Program
    {
        QString name;   // the program's file name without extension: "Itembook"
        QString right;  // its SECURITY_FUNCTION: "Products File"
    };

    static const QList<Program> &all();
    // The right of the named program; empty for a program that changes no data.
    static QString of(const QString &program);
};
