#pragma once

#include "platform/report/reportdocument.h"

#include <QRectF>
#include <QStringList>

// What no printed page may show, found from the page's record: a text drawn over another text,
// anything drawn outside the printable area (the paper within the report's margins), or a
// figure cut short ("1,234,5…") because its box was too narrow. Texts
// are measured as the engine draws them, line by line, placed by their alignment, so a text
// that runs out of its box is found where it lands.
namespace ReportPageCheck {

// Where the item can leave ink, in millimetres from the paper's corner; an empty rectangle for
// an item that draws nothing (a blank text).
QRectF drawnRect(const ReportItem &item);

// The faults of one page, each named by the texts involved and where they are.
QStringList pageFaults(const ReportPage &page, const QRectF &printableMm);

// The faults of every page of the source ("Page n: ..."); the printable area is the page
// layout's paint rectangle.
QStringList faults(ReportPageSource &pages);
QStringList faults(const ReportDocument &document);

} // namespace ReportPageCheck
