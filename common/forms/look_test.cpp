/*
 * Checks the colour numbers, palette helpers and fonts of Look, and the two edit helpers that go
 * with them: the focus colour and the upper-case validator. The widgets are never shown; the tests
 * read the palette, font or text back after each call.
 */
#include "common/forms/look.h"

#include "common/forms/focuscolour.h"
#include "common/forms/uppercasevalidator.h"

#include <QLabel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Look, ColourNumbersAreRedGreenBlueFromTheLowByte)
{
    // PaleBlue is 0xFFDDDD, so the low byte 0xDD gives red 221, the next green 221 and the high
    // 0xFF blue 255. The pure red and pure blue rows would fail if the byte order were swapped,
    // which a grey cannot show.
    const struct
    {
        int number;
        QColor colour;
    } cases[] = {{PaleBlue, QColor(221, 221, 255)},
                 {LightGrey, QColor(244, 244, 244)},
                 {0x0000FF, QColor(255, 0, 0)},
                 {0xFF0000, QColor(0, 0, 255)},
                 {0, QColor(0, 0, 0)}};
    for (const auto &c : cases)
        EXPECT_EQ(vclColour(c.number), c.colour) << c.number;
    EXPECT_EQ(Look::paleBlue(), QColor(221, 221, 255));
}

TEST(Look, FillsPaintTheBackgroundOrTheField)
{
    QLabel panel;
    Look::fillBackground(&panel, Look::paleBlue());
    EXPECT_TRUE(panel.autoFillBackground());
    EXPECT_EQ(panel.palette().color(QPalette::Window), Look::paleBlue());

    QLineEdit edit;
    Look::fillField(&edit, Qt::yellow);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::yellow));

    Look::setTextColour(&panel, Qt::white);
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(Look, VerdanaInPixelsOrPoints)
{
    // A QFont holds its size in pixels or in points, and the unit not set reads -1, so each font
    // is checked in its own unit.
    const QFont title = Look::verdana(29, true);
    EXPECT_EQ(title.family(), "Verdana");
    EXPECT_EQ(title.pixelSize(), 29);
    EXPECT_TRUE(title.bold());
    const QFont label = Look::verdanaPoints(10);
    EXPECT_EQ(label.pointSize(), 10);
    EXPECT_FALSE(label.bold());
}

TEST(Look, AnEditIsYellowWhileItHasTheFocus)
{
    QLineEdit edit;
    auto *focus = new FocusColour(&edit);
    QStringList seen;
    QObject::connect(focus, &FocusColour::entered, [&seen] { seen.append("entered"); });
    QObject::connect(focus, &FocusColour::left, [&seen] { seen.append("left"); });
    // The focus events are sent by hand, so the test does not depend on a window being active.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(seen, QStringList({"entered", "left"}));
}

TEST(Look, LettersAreTypedInCapitals)
{
    QLineEdit edit;
    edit.setValidator(new UpperCaseValidator(&edit));
    // The validator rewrites the text through its reference argument; the digit has no upper case
    // and passes unchanged.
    QTest::keyClicks(&edit, "ab1c");
    EXPECT_EQ(edit.text(), "AB1C");
}

} // namespace
