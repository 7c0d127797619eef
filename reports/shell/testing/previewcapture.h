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

// Prints through the preview with the print action, writing the document to pdfFile, and fails
// the test for any fault the page check finds or for a print that wrote no document. Returns what
// the preview showed.
template <typename Print>
PreviewCapture expectCleanPrint(ScriptedMessages &script, const QString &pdfFile, Print print)
{
    PreviewCapture preview;
    preview.expectNext(script, pdfFile);
    print();
    EXPECT_TRUE(preview.written) << pdfFile.toStdString();
    return preview;
}
