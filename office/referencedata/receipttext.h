#pragma once

#include "office/framework/loadedrow.h"

#include <QImage>
#include <QString>

namespace Office {
class TDMDB;
}

namespace Office {

// The logic of Bannerline: the receipt header and footer lines of the single RECEIPT row, and
// the one-bit receipt logo logoprinter.bmp that the till prints above its receipts.
//
// The logo file is written (through a temporary name) or deleted only after the row is saved.
class ReceiptText
{
public:
    static constexpr int LogoWidth = 250;
    static constexpr int LogoHeight = 100;

    explicit ReceiptText(Office::TDMDB &dm) : m_dm(dm) {}

    // The texts of the first row with LF line ends (empty when the table has none).
    void LoadReceiptText(QString *header, QString *footer);
    // Trims the trailing blanks and line breaks off each text (in place), saves both with CR LF
    // (the first save creates the row), then writes or deletes the logo when pictures are on.
    bool Save(QString &header, QString &footer);

    QString LogoPath() const;
    // logoprinter.bmp when pictures are on; whether a logo is shown.
    bool LoadReceiptLogo();
    // A bitmap the user chose, made one bit per pixel; bigger than 250 x 100 it becomes
    // exactly 250 x 100 (its top-left part, the added area white). A file that cannot be read
    // shows its error and leaves the logo shown before. True when taken.
    bool LoadLogo(const QString &fileName);
    void ClearLogo();
    bool HasLogo() const { return !m_logo.isNull(); }
    const QImage &Logo() const { return m_logo; }

    // Dark pixels (under half brightness) black, the rest white; a transparent pixel white.
    static QImage Monochrome(const QImage &picture);
    // Text without blanks and line breaks at its end.
    static QString TrimEnd(const QString &text);

private:
    Office::TDMDB &m_dm;
    // The row as the window loaded it: a save writes only what the user changed since.
    LoadedRow m_loaded;
    QString m_loadedHeader;
    QString m_loadedFooter;
    QImage m_logo;
};

} // namespace Office
