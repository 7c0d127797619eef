#include "office/launcher/backwing/loginvalidator.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(LoginValidator, UserNameTakesUpperCaseLettersAndDigitsUpToTen)
{
    QLineEdit edit;
    edit.setMaxLength(10);
    edit.setValidator(new LoginValidator(LoginValidator::LettersAndDigits, &edit));
    QTest::keyClicks(&edit, QStringLiteral("a7-x"));
    EXPECT_EQ(edit.text(), QStringLiteral("A7X"));
    QTest::keyClicks(&edit, QStringLiteral(" b.c/d_e%fgh"));
    EXPECT_EQ(edit.text(), QStringLiteral("A7XBCDEFGH"));
    QTest::keyClicks(&edit, QStringLiteral("i"));
    EXPECT_EQ(edit.text(), QStringLiteral("A7XBCDEFGH")) << "an eleventh character is refused";
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("A7XBCDEFG"));
}

TEST(LoginValidator, PasswordIsSentAsTypedInUpperCase)
{
    QLineEdit edit;
    edit.setValidator(new LoginValidator(LoginValidator::AnyCharacter, &edit));
    QTest::keyClicks(&edit, QStringLiteral("ab1-c"));
    EXPECT_EQ(edit.text(), QStringLiteral("AB1-C"));
}

TEST(LoginValidator, CursorStaysAfterTheKeptCharacters)
{
    const LoginValidator validator(LoginValidator::LettersAndDigits);
    QString input = QStringLiteral("ab-c");
    int position = 3;
    EXPECT_EQ(validator.validate(input, position), QValidator::Acceptable);
    EXPECT_EQ(input, QStringLiteral("ABC"));
    EXPECT_EQ(position, 2);
}
