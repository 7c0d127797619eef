#pragma once

#include "platform/report/bandedreport.h"
#include "platform/report/reportpagecheck.h"
#include "platform/report/reportstream.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// The pages every report test prints go through here: a text drawn over another text, or
// anything outside the printable area, fails the running test, each fault named (the first
// twenty of them).
inline void expectCleanPages(const QStringList &faults)
{
    constexpr int Shown = 20;
    for (int index = 0; index < faults.size() && index < Shown; ++index)
        ADD_FAILURE() << faults[index].toStdString();
    if (faults.size() > Shown)
        ADD_FAILURE() << "and " << faults.size() - Shown << " more faults";
}

inline void expectCleanPages(const ReportDocument &document)
{
    expectCleanPages(ReportPageCheck::faults(document));
}

// Laid out page by page, as a print is, without holding the report.
inline void expectCleanPages(BandedReport &report)
{
    ReportPageStream pages(report, 1);
    expectCleanPages(ReportPageCheck::faults(pages));
}

// The report's PDF, its pages checked first.
inline bool writeCheckedPdf(BandedReport &report, const QString &fileName)
{
    expectCleanPages(report);
    return report.writePdf(fileName);
}

inline bool writeCheckedPdf(const ReportDocument &document, const QString &fileName)
{
    expectCleanPages(document);
    return document.writePdf(fileName);
}
