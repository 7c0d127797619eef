#pragma once

#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pagecheck.h"

#include <QDir>
#include <QString>
#include <QStringList>

// Answers the next modal dialog, the print preview, by keeping what it shows: the texts of
// every page and, when a file name is given, the document as a PDF (kept in the build tree).
struct PreviewCapture
{
    int pages = 0;
    QList<QStringList> pageTexts;
    bool written = false;

    void expectNext(ScriptedMessages &script, const QString &pdfFile = QString())
    {
        script.handleNextDialog([this, pdfFile](QDialog &dialog) {
            const ReportDocument &document = dynamic_cast<ReportPreview &>(dialog).document();
            pages = document.pageCount();
            expectCleanPages(document);
            for (const ReportPage &page : document.pages())
                pageTexts << page.texts();
            if (!pdfFile.isEmpty()) {
                QDir().mkpath(QFileInfo(pdfFile).path());
                written = document.writePdf(pdfFile);
            }
            return int(QDialog::Accepted);
        });
    }
};
