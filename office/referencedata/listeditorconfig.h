#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What sets one list editor program apart from the others: its list (Reasons: five), captions,
// member fields, checks, messages, name copies, order and print. Its right is the program's
// (ProgramRights).
struct ListEditorConfig
{
    struct ListType
    {
        QString code;     // PARAMETERS.TYPE
        QString caption;  // Reasons: the type button's caption; empty for the others
    };

    QString program;
    QList<ListType> types;
    QString title;       // PanelTop; the list header too, except in Reasons
    int nameLimit = 100;

    bool hasCode = false;       // EditCode "Code/Reference:" -> PARENT_NAME
    bool hasDefault = false;    // CheckBoxDefault: the default row's PARENT_ID is its own ID
    QString rateCaption;        // EditRate's caption ("Rate:", "Percentage:"); empty: no rate
    bool discountChecks = false;  // the percentage must be given, above 0 and at most 100
    bool vatRateRange = false;  // the rate must lie from 0 to 100 (VAT rates)
    bool hasCardFlags = false;  // CheckBoxPDQ / CheckBoxCashBack -> PARENT_ID 2 / 1 / 0

    QString selectRefusal;      // Edit without an entry
    QString emptyName;
    QString duplicateName;
    bool orderByName = true;    // otherwise by ID

    // Run after every Edit save, in this order, in the save's transaction. They may use
    // :ID (the entry), :NAME, :RATE (as an exact decimal) and :CHILD_TYPE.
    QStringList nameCopies;
    QString childType;

    QString printTitle;         // empty: the current type's caption
    QString exitImage;          // the object name of the exit image

    static ListEditorConfig Categories();
    static ListEditorConfig Marques();
    static ListEditorConfig Taxbands();
    static ListEditorConfig Fixedcuts();
    static ListEditorConfig Plasticlist();
    static ListEditorConfig Reasons();
    static QList<ListEditorConfig> All();
};
