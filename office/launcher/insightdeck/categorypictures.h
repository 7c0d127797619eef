#pragma once

#include "office/launcher/insightdeck/reportsmenu.h"

#include <QPixmap>

// Insightdeck's own pictures of the report categories, drawn rather than loaded so that they
// need no files beside the program.
QPixmap CategoryPicture(ReportsMenu::Category category, int size);
