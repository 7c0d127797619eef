#include "till/sale/checkout/formpapermoney.h"

#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include "testsupport/formparts.h"

namespace {

// Shows the dialog once with a script acting on it as the cashier would.
std::optional<QString> run(TFormPaperMoney &form, const std::function<void(TFormPaperMoney &)> &script)
{
    ScriptedMessages messages;
    messages.handleNextDialog([&](QDialog &dialog) {
        script(static_cast<TFormPaperMoney &>(dialog));
        return dialog.result();
    });
    return form.Execute(QStringLiteral("Gift Voucher"));
}

TEST(FormPaperMoney, AsksForTheNumberUnderTheTitleGiven)
{
    TFormPaperMoney form;
    EXPECT_EQ(form.windowTitle(), "Paper Money");
    EXPECT_FALSE(form.Accepted);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    QString title;
    run(form, [&](TFormPaperMoney &shown) {
        title = part<QLabel>(shown, "PanelTop")->text();
        part<QAbstractButton>(shown, "ButtonNo")->click();
    });
    EXPECT_EQ(title, "Gift Voucher");
}

TEST(FormPaperMoney, YesNoCloseAndEnter)
{
    struct Case
    {
        const char *name;
        std::function<void(TFormPaperMoney &)> script;
        std::optional<QString> answer;
    };
    const Case cases[] = {
        {"typed, Yes", [](TFormPaperMoney &f) { QTest::keyClicks(part<QLineEdit>(f, "EditNo"), "0101100001"); part<QAbstractButton>(f, "ButtonYes")->click(); },
         QStringLiteral("0101100001")},
        {"scanned, Enter", [](TFormPaperMoney &f) { QTest::keyClicks(part<QLineEdit>(f, "EditNo"), "0101200002"); QTest::keyClick(part<QLineEdit>(f, "EditNo"), Qt::Key_Return); },
         QStringLiteral("0101200002")},
        {"empty, Yes", [](TFormPaperMoney &f) { part<QAbstractButton>(f, "ButtonYes")->click(); }, QString()},
        {"typed, No", [](TFormPaperMoney &f) { QTest::keyClicks(part<QLineEdit>(f, "EditNo"), "1"); part<QAbstractButton>(f, "ButtonNo")->click(); }, std::nullopt},
        {"typed, Close", [](TFormPaperMoney &f) { QTest::keyClicks(part<QLineEdit>(f, "EditNo"), "1"); part<QAbstractButton>(f, "ButtonClose")->click(); }, std::nullopt},
        {"Escape", [](TFormPaperMoney &f) { f.reject(); }, std::nullopt},
    };
    TFormPaperMoney form;  // made once, shown again for each note
    for (const Case &test : cases) {
        EXPECT_EQ(run(form, test.script), test.answer) << test.name;
        EXPECT_EQ(form.Accepted, test.answer.has_value()) << test.name;
    }
}

TEST(FormPaperMoney, EnterOnAnEmptyNumberDoesNothingAndShowingEmptiesTheNumber)
{
    TFormPaperMoney form;
    bool stillOpen = false;
    const auto answer = run(form, [&](TFormPaperMoney &f) {
        EXPECT_TRUE(part<QLineEdit>(f, "EditNo")->text().isEmpty());
        QTest::keyClick(part<QLineEdit>(f, "EditNo"), Qt::Key_Return);
        stillOpen = !f.Accepted && f.result() == 0;
        part<QAbstractButton>(f, "ButtonNo")->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(answer.has_value());
}

} // namespace
