#include "till/foundation/touchlook.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace {

TEST(TouchLook, TheCloseKeyShowsItsCaptionInsideItInEveryTitlePanel)
{
    // The till's title panels run from 60 pixels (the journal) to 95.
    for (const int height : {60, 75, 80, 95}) {
        SCOPED_TRACE(height);
        QWidget dialog;
        dialog.resize(900, 600);
        QLabel *panel = TouchLook::titlePanel(&dialog, "PanelTop", "Journal", height);
        panel->setGeometry(0, 0, 900, height);
        QAbstractButton *close = TouchLook::closeKey(panel);
        panel->layout()->activate();
        EXPECT_TRUE(TouchLook::captionFits(close));
        EXPECT_TRUE(panel->rect().contains(close->geometry()))
            << close->geometry().y() << "+" << close->height() << " in " << height;
        EXPECT_GE(close->height(), 44);  // still a key for a finger
    }
}

} // namespace
