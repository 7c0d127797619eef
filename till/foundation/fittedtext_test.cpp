#include "till/foundation/fittedtext.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

TEST(FittedText, AFigureShrinksUntilItFitsAndNoFurther)
{
    QFont font("Verdana");
    font.setPointSize(40);
    font.setBold(true);
    for (const QString &text : {QString("0.00"), QString("12899871.00"), QString("-9999999999.99")}) {
        SCOPED_TRACE(text.toStdString());
        const QFont fitted = FittedText::fontFor(font, text, 200);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), 200);
        if (fitted.pointSize() < 40) {
            QFont larger = fitted;
            larger.setPointSize(fitted.pointSize() + 1);
            EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), 200);
        }
    }
    EXPECT_EQ(FittedText::fontFor(font, "0.00", 200).pointSize(), 40);

    FittedLabel label("12899871.00");
    label.setFont(font);
    label.resize(150, 60);
    EXPECT_LE(QFontMetrics(label.shownFont()).horizontalAdvance(label.text()), label.contentsRect().width());
    EXPECT_EQ(label.minimumSizeHint().width(), 1);
}

} // namespace
