#pragma once

#include "platform/report/bandedreport.h"

#include <gtest/gtest.h>

#include <QPageLayout>

// Checks every purchasing document lays out: each element of a band within the page body and
// the band's height, and no two texts of a band on top of each other.
inline void expectNoteFitsItsPage(BandedReport &report)
{
    const double body = report.pageLayout().paintRect(QPageLayout::Millimeter).width();
    for (BandKind kind : {BandKind::PageHeader, BandKind::Detail, BandKind::PageFooter}) {
        ASSERT_TRUE(report.hasBand(kind));
        const ReportBand &band = report.band(kind);
        QList<QRectF> texts;
        for (const ReportElement &element : band.elements()) {
            const QRectF rect = element.rect();
            EXPECT_LE(rect.right(), body + 0.01) << element.text().toStdString();
            EXPECT_LE(rect.bottom(), band.height() + 0.01) << element.text().toStdString();
            if (element.kind() != ReportElement::Kind::Line)
                texts.append(rect);
        }
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].intersected(texts[j]);
                EXPECT_TRUE(both.width() < 0.01 || both.height() < 0.01)
                    << int(kind) << ": " << i << " and " << j << " overlap";
            }
    }
}
