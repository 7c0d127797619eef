#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The barcodes zbarimg (zbar-tools) reads in a picture file, each as its digits, sorted.
// Empty when the tool is missing or finds nothing.
inline QStringList scannedBarcodes(const QString &imageFile)
{
    QProcess process;
    process.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), imageFile});
    if (!process.waitForFinished(60000))
        return {};
    QStringList codes = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &code : codes)
        code = code.trimmed();
    codes.sort();
    return codes;
}
