#pragma once

#include <QString>

#include <array>

// The ticket printer's choices kept per PC in ticketoptions.ini (the back-office data folder):
// the six field kinds, all or selected rows, the printer entry, four list positions, the price
// switch, the cost word and the currency symbol. An index outside its list selects nothing (-1).
struct TicketOptions
{
    static constexpr int FieldCount = 6;
    static constexpr int PrintAll = 0;
    static constexpr int PrintSelected = 1;

    // A new installation: Field 1 and Field 4 start on indexes 13 and 15, which lie outside the
    // list of field kinds and so select nothing.
    std::array<int, FieldCount> fields = {-1, 3, 9, -1, 8, 0};
    int printType = PrintAll;
    int output = 0;  // the printer list holds the one entry "Custom"
    int comPortIndex = 0;
    int barcodeLabelIndex = 0;
    int standardLabelIndex = 0;
    int customLabelIndex = 0;
    bool showPrice = true;
    QString costWord;
    QString currencySymbol;

    static QString fileName(const QString &dataFolder);  // <data folder>/ticketoptions.ini

    // Reads every key, each with the value in force as its default; a value that is no whole
    // number keeps it. A missing file changes nothing.
    void load(const QString &file);
    // Writes every key, sections Fields, Print, Index, Settings in that order. False when the
    // file could not be written (nothing is shown: the choices stay in force).
    bool save(const QString &file) const;
};

// Index of a list entry as a list selects it: outside 0 .. count - 1 nothing (-1).
int listIndex(int value, int count);
