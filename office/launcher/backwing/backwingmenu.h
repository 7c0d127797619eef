#pragma once

#include <QList>
#include <QString>

// The program buttons of Backwing's menu: where each sits, the right it checks first and how it
// starts its program. Every program is named by its bare file name and started only from the
// programs' folder; one that is not there is simply not started.
class BackwingMenu
{
public:
    enum class Page { Parameters, Products, Reports, Stock, Tools };
    enum class Start {
        Run,       // started with the programs' folder as working folder, waited for when asked
        Open,      // opened as the shell would: never waited for, failure not looked at
        Nothing,   // Help
        Training,  // the training switch
    };

    struct Button
    {
        QString name;     // ButtonParamAll ...
        QString caption;  // "Parameters" ...
        Page page;
        int place;        // 1 to 5 in the first row; 6 is the first place of the second row
        QString right;    // the SECURITY_FUNCTION checked first; empty: none
        QString program;  // bare file name; empty for Help and Training
        Start start;
        bool wait;
        bool onlyWhenPresent;  // shown only when the program is in the programs' folder
    };

    static const QList<Button> &buttons();
    static const Button *find(const QString &name);  // nullptr when there is no such button
};
