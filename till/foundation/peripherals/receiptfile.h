#pragma once

#include <QString>
#include <QStringList>

// The till's saved receipts: text files under the work folder's receipts/<kind>/ folders, from
// which they are printed and re-printed. One writer and one name rule for every kind (sales,
// paper money, drawer operations, X and Z reads), and the width of their lines.
class ReceiptFile
{
public:
    // The characters of a receipt line; a rule between a receipt's parts is that many dashes.
    static constexpr int LineWidth = 56;
    static QString Dashes();

    // A receipt is named by the till's own numbers and stamps: a name that is empty, holds a
    // folder separator or starts with a dot (".", "..", hidden files) could lead elsewhere.
    static bool IsName(const QString &name);

    // Writes <folder><name><extension> whole, replacing any file before it: the lines in the
    // till's code page, each ending in CR LF; a line longer than LineWidth goes on over the
    // next lines (ReceiptLine::wrap), so the printer loses nothing of it. Throws
    // std::runtime_error for a name that is no receipt name (IsName) and, naming the file, for
    // a file that cannot be written.
    static void Save(const QString &folder, const QString &name, const QString &extension, const QStringList &lines);
};
