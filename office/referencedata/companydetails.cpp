#include "office/referencedata/companydetails.h"

#include "office/framework/dmdb.h"
#include "office/referencedata/referencesave.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"

#include <QFile>
#include <QFileInfo>

const QStringList CompanyDetails::Columns = {
    QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_NO"), QStringLiteral("VAT_NO"),    QStringLiteral("OWNER"),
    QStringLiteral("HOUSE_NO_NAME"), QStringLiteral("STREET"),    QStringLiteral("AREA"),      QStringLiteral("TOWN_CITY"),
    QStringLiteral("COUNTY"),       QStringLiteral("POSTCODE"),   QStringLiteral("TELEPHONE"), QStringLiteral("FAX"),
    QStringLiteral("EMAIL")};

QMap<QString, QString> CompanyDetails::LoadCompanyRow()
{
    QMap<QString, QString> fields;
    for (const QString &column : Columns)
        fields.insert(column, QString());
    m_loaded = LoadedRow();
    DbTable &table = m_dm.DBTableRemote1;
    if (!m_dm.OpenTable(QStringLiteral("COMPANY"), table))
        return fields;
    if (!table.isEmpty()) {
        for (const QString &column : Columns)
            fields.insert(column, table.text(column));
        m_loaded = LoadedRow(table.info(), table);
    }
    m_dm.CloseTable(table);
    return fields;
}

bool CompanyDetails::ValidateCompany(QMap<QString, QString> &fields)
{
    for (const char *column : {"COMPANY_NAME", "COMPANY_NO", "VAT_NO", "OWNER"})
        fields.insert(QString::fromLatin1(column), fields.value(QString::fromLatin1(column)).trimmed());
    if (!fields.value(QStringLiteral("COMPANY_NAME")).isEmpty())
        return true;
    m_dm.ShowMsg(QStringLiteral("Please enter a company name."));
    return false;
}

bool CompanyDetails::Save(QMap<QString, QString> &fields)
{
    if (!ValidateCompany(fields))
        return false;
    const auto outcome = ReferenceSave::runLoaded(m_dm, QStringLiteral("COMPANY"), QStringLiteral("The firm profile"),
                                                  [&](ReferenceSave::Clashes &clashes) {
        DbTable &table = m_dm.DBTableRemote1;
        table.close();
        table.open(QStringLiteral("COMPANY"));
        LoadedRow none;
        if (table.isEmpty())
            table.append();
        else
            table.edit();
        ReferenceSave::writeLoaded(table, table.state() == DbTable::State::Edit ? m_loaded : none, [&](RowWrite &write) {
            for (const QString &column : Columns)
                write.set(column, fields.value(column));
        }, clashes);
        table.close();
        return clashes.isEmpty() ? QString() : ReferenceSave::Untold;
    }, captions());
    if (outcome != ReferenceSave::Outcome::Saved)
        return false;
    LoadCompanyRow();  // a further save compares with what this one stored
    if (m_dm.Settings->LOUseImages && !writeLogo())
        return false;
    m_dm.ShowMsg(QStringLiteral("Company Details were saved successfully!"));
    return true;
}

const QMap<QString, QString> &CompanyDetails::captions()
{
    static const QMap<QString, QString> names = {
        {QStringLiteral("COMPANY_NAME"), QStringLiteral("Company name")}, {QStringLiteral("COMPANY_NO"), QStringLiteral("Company number")},
        {QStringLiteral("VAT_NO"), QStringLiteral("VAT number")},         {QStringLiteral("OWNER"), QStringLiteral("Owner")},
        {QStringLiteral("HOUSE_NO_NAME"), QStringLiteral("House")},       {QStringLiteral("STREET"), QStringLiteral("Street")},
        {QStringLiteral("AREA"), QStringLiteral("Area")},                 {QStringLiteral("TOWN_CITY"), QStringLiteral("Town/City")},
        {QStringLiteral("COUNTY"), QStringLiteral("County")},             {QStringLiteral("POSTCODE"), QStringLiteral("Postcode")},
        {QStringLiteral("TELEPHONE"), QStringLiteral("Telephone")},       {QStringLiteral("FAX"), QStringLiteral("Fax")},
        {QStringLiteral("EMAIL"), QStringLiteral("Email")}};
    return names;
}

bool CompanyDetails::writeLogo()
{
    QString error;
    const bool done = HasLogo() ? PictureFile::replace(LogoPath(), m_logoBytes, &error) : PictureFile::remove(LogoPath(), &error);
    if (!done) {
        m_dm.LogException(error);
        m_dm.ShowMsg(error);
    }
    return done;
}

QString CompanyDetails::LogoPath() const
{
    const QString path = m_dm.Settings->GetImagesPath() + QStringLiteral("Logo.jpg");
    return Paths::resolveCaseInsensitive(path);
}

bool CompanyDetails::LoadLogoFromFile()
{
    m_logo = QImage();
    m_logoBytes.clear();
    if (!m_dm.Settings->LOUseImages)
        return false;
    if (!QFileInfo::exists(LogoPath()))
        return false;
    QString error;
    const QByteArray bytes = PictureFile::readBytes(LogoPath(), &error);
    if (!error.isEmpty()) {
        m_dm.LogException(error);
        return false;
    }
    if (!m_logo.loadFromData(bytes)) {
        m_dm.LogException(QStringLiteral("Cannot load the picture \"%1\".").arg(LogoPath()));
        return false;
    }
    m_logoBytes = bytes;
    return true;
}

bool CompanyDetails::LoadLogo(const QString &fileName)
{
    QImage picture;
    QString ignored;
    const QByteArray bytes = PictureFile::readBytes(fileName, &ignored);
    if (bytes.isEmpty() || !picture.loadFromData(bytes, "JPG")) {
        const QString error = QStringLiteral("\"%1\" is not a JPEG picture that can be read.").arg(QFileInfo(fileName).fileName());
        m_dm.LogException(error);
        m_dm.ShowMsg(error);
        return false;
    }
    if (picture.width() > MaxLogoWidth || picture.height() > MaxLogoHeight) {
        m_dm.ShowMsg(QStringLiteral("The dimensions of the image are to big! Image must be Width: 250 and Height: 100 pixels!"));
        return false;
    }
    m_logo = picture;
    m_logoBytes = bytes;
    return true;
}

void CompanyDetails::ClearLogo()
{
    m_logo = QImage();
    m_logoBytes.clear();
    QString error;
    if (!PictureFile::remove(LogoPath(), &error))
        m_dm.LogException(error);
}
