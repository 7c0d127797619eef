#include "office/referencedata/receipttext.h"

#include "office/framework/dmdb.h"
#include "office/referencedata/referencesave.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"

#include <QBuffer>
#include <QFileInfo>

void Office::ReceiptText::LoadReceiptText(QString *header, QString *footer)
{
    header->clear();
    footer->clear();
    m_loaded = LoadedRow();
    DbTable &table = m_dm.DBTableRemote1;
    if (!m_dm.OpenTable(QStringLiteral("RECEIPT"), table))
        return;
    if (!table.isEmpty()) {
        *header = MemoFromStored(table.text(QStringLiteral("HEADER_LINES")));
        *footer = MemoFromStored(table.text(QStringLiteral("FOOTER_LINES")));
        m_loaded = LoadedRow(table.info(), table);
        m_loadedHeader = *header;
        m_loadedFooter = *footer;
    }
    m_dm.CloseTable(table);
}

QString Office::ReceiptText::TrimEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\r' || text.at(end - 1) == u'\n'))
        --end;
    return text.left(end);
}

bool Office::ReceiptText::Save(QString &header, QString &footer)
{
    header = TrimEnd(header);
    footer = TrimEnd(footer);
    const auto outcome = ReferenceSave::runLoaded(m_dm, QStringLiteral("RECEIPT"), QStringLiteral("The receipt text"),
                                                  [&](ReferenceSave::Clashes &clashes) {
        DbTable &table = m_dm.DBTableRemote1;
        table.close();
        table.open(QStringLiteral("RECEIPT"));
        LoadedRow none;
        if (table.isEmpty())
            table.append();
        else
            table.edit();
        ReferenceSave::writeLoaded(table, table.state() == DbTable::State::Edit ? m_loaded : none, [&](RowWrite &write) {
            // Lines left as shown keep their stored form (line ends included).
            const bool headerAsLoaded = !m_loaded.isEmpty() && header == TrimEnd(m_loadedHeader);
            const bool footerAsLoaded = !m_loaded.isEmpty() && footer == TrimEnd(m_loadedFooter);
            if (!headerAsLoaded)
                write.set(QStringLiteral("HEADER_LINES"), MemoToStored(header));
            if (!footerAsLoaded)
                write.set(QStringLiteral("FOOTER_LINES"), MemoToStored(footer));
        }, clashes);
        table.close();
        return clashes.isEmpty() ? QString() : ReferenceSave::Untold;
    }, {{QStringLiteral("HEADER_LINES"), QStringLiteral("Receipt header")}, {QStringLiteral("FOOTER_LINES"), QStringLiteral("Receipt footer")}});
    if (outcome != ReferenceSave::Outcome::Saved)
        return false;
    QString storedHeader;
    QString storedFooter;
    LoadReceiptText(&storedHeader, &storedFooter);  // a further save compares with what this one stored
    if (m_dm.Settings->LOUseImages) {
        QString error;
        bool done = true;
        if (HasLogo()) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            done = m_logo.save(&buffer, "BMP") && PictureFile::replace(LogoPath(), bytes, &error);
            if (!done && error.isEmpty())
                error = QStringLiteral("Cannot write \"%1\".").arg(LogoPath());
        } else {
            done = PictureFile::remove(LogoPath(), &error);
        }
        if (!done) {
            m_dm.LogException(error);
            m_dm.ShowMsg(error);
            return false;
        }
    }
    m_dm.ShowMsg(QStringLiteral("Receipt changes were saved successfuly!"));
    return true;
}

QString Office::ReceiptText::LogoPath() const
{
    return Paths::resolveCaseInsensitive(m_dm.Settings->GetImagesPath() + QStringLiteral("logoprinter.bmp"));
}

bool Office::ReceiptText::LoadReceiptLogo()
{
    m_logo = QImage();
    if (!m_dm.Settings->LOUseImages || !QFileInfo::exists(LogoPath()))
        return false;
    QString error;
    const QImage picture = PictureFile::read(LogoPath(), &error);
    if (picture.isNull()) {
        m_dm.LogException(error);
        return false;
    }
    m_logo = Monochrome(picture);
    return true;
}

QImage Office::ReceiptText::Monochrome(const QImage &picture)
{
    QImage mono(picture.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            const bool dark = qAlpha(pixel) >= 128 && qGray(pixel) < 128;
            mono.setPixel(x, y, dark ? 0 : 1);
        }
    }
    return mono;
}

bool Office::ReceiptText::LoadLogo(const QString &fileName)
{
    QString error;
    const QImage picture = PictureFile::read(fileName, &error);
    if (picture.isNull()) {
        m_dm.ShowMsg(QStringLiteral("Cannot load \"%1\": %2")
                         .arg(QFileInfo(fileName).fileName(), error.mid(fileName.size() + 2)));
        return false;
    }
    QImage mono = Monochrome(picture);
    if (mono.width() > LogoWidth || mono.height() > LogoHeight) {
        // The top-left part remains; a side below its limit is extended to it in white.
        QImage sized(LogoWidth, LogoHeight, QImage::Format_Mono);
        sized.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        sized.fill(1);
        for (int y = 0; y < qMin(LogoHeight, mono.height()); ++y) {
            for (int x = 0; x < qMin(LogoWidth, mono.width()); ++x)
                sized.setPixel(x, y, mono.pixelIndex(x, y));
        }
        mono = sized;
    }
    m_logo = mono;
    return true;
}

void Office::ReceiptText::ClearLogo()
{
    m_logo = QImage();
    QString error;
    if (!PictureFile::remove(LogoPath(), &error))
        m_dm.LogException(error);
}
