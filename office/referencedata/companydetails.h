#pragma once

#include "office/framework/loadedrow.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Office {
class TDMDB;
}

// The logic of Firmprofile: the single COMPANY row and the company logo Logo.jpg.
//
// The logo shown is kept as the picture file's own bytes. A picture that is refused (too big)
// or cannot be read leaves the one shown before, so a later save does not delete Logo.jpg; the
// file is written (through a temporary name) or deleted only after the checks have passed and
// the row is saved.
class CompanyDetails
{
public:
    static const QStringList Columns;  // the thirteen columns in field order
    static constexpr int MaxLogoWidth = 250;
    static constexpr int MaxLogoHeight = 100;

    explicit CompanyDetails(Office::TDMDB &dm) : m_dm(dm) {}

    // The columns of the first row; every column empty when the table has none.
    QMap<QString, QString> LoadCompanyRow();
    // Trims name, number, VAT number and owner in place; false (message shown) without a name.
    bool ValidateCompany(QMap<QString, QString> &fields);
    // Checks, saves the row (the first save creates it), then writes or deletes the logo when
    // pictures are on. True when saved ("Company Details were saved successfully!" shown).
    bool Save(QMap<QString, QString> &fields);

    // Logo.jpg in the images folder.
    QString LogoPath() const;
    // Reads Logo.jpg when pictures are on; whether a logo is shown now.
    bool LoadLogoFromFile();
    // A picture the user chose: refused with a message when it cannot be read or is bigger than
    // 250 x 100; the logo shown before then stays. True when taken.
    bool LoadLogo(const QString &fileName);
    // Clear Image: no logo shown, Logo.jpg deleted at once.
    void ClearLogo();
    bool HasLogo() const { return !m_logo.isNull(); }
    const QImage &Logo() const { return m_logo; }

private:
    static const QMap<QString, QString> &captions();
    bool writeLogo();

    Office::TDMDB &m_dm;
    // The row as the window loaded it: a save writes only what the user changed since.
    LoadedRow m_loaded;
    QImage m_logo;
    QByteArray m_logoBytes;
};
