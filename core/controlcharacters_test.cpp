#include "core/controlcharacters.h"

#include "testsupport/qstringprinter.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

struct Case
{
    QString text;
    bool lineBreaks;
    qsizetype found;
    QString removed;
};

TEST(ControlCharacters, FindsTheFirstCharacterBelowSpaceAndRemovesThemAll)
{
    const QString esc = QStringLiteral("\x1b");
    const QList<Case> cases = {
        {QStringLiteral("WOOL JUMPER £49 €"), false, -1, QStringLiteral("WOOL JUMPER £49 €")},
        {QStringLiteral(""), false, -1, QStringLiteral("")},
        {QStringLiteral("JUMPER") + esc + QStringLiteral("!0"), false, 6, QStringLiteral("JUMPER!0")},
        {QStringLiteral("\x1dV") + QChar(u'A') + QStringLiteral("\x10\x04"), false, 0, QStringLiteral("VA")},
        {QString(QChar(u'\0')) + QStringLiteral("X"), false, 0, QStringLiteral("X")},
        {QStringLiteral("A\tB"), false, 1, QStringLiteral("AB")},
        {QStringLiteral("LINE 1\r\nLINE 2\n"), true, -1, QStringLiteral("LINE 1LINE 2")},
        {QStringLiteral("LINE 1\r\nLINE") + esc, true, 12, QStringLiteral("LINE 1LINE")},
        {QStringLiteral("LINE 1\r\nLINE 2"), false, 6, QStringLiteral("LINE 1LINE 2")},
        {QStringLiteral("DEL \x7f stays"), false, -1, QStringLiteral("DEL \x7f stays")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ControlCharacters::find(c.text, c.lineBreaks), c.found) << c.text.toStdString();
        EXPECT_EQ(ControlCharacters::removed(c.text), c.removed) << c.text.toStdString();
    }
    EXPECT_EQ(ControlCharacters::describe(QChar(27)), QStringLiteral("code 27"));
    EXPECT_EQ(ControlCharacters::refusal(QStringLiteral("Description"), QStringLiteral("JUMPER") + esc),
              QStringLiteral("The Description may not hold control characters: code 27 at character 7."));
    EXPECT_EQ(ControlCharacters::refusal(QStringLiteral("Terms"), QStringLiteral("A\r\nB"), true), QString());
}

} // namespace
