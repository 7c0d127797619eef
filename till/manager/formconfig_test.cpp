#include "till/manager/formconfig.h"

#include "platform/messages/messages.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include "testsupport/formparts.h"

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace("\r\n", "\n") : QByteArray("<missing>");
}

// The window shown over folder: what the script does to it while it is up, then the marks it
// showed when it closed.
QList<bool> showConfig(const QString &folder, const std::function<void(TFormConfig &)> &script)
{
    ScriptedMessages messages;
    TFormConfig config;
    QList<bool> marks;
    messages.handleNextDialog([&](QDialog &) {
        script(config);
        for (int row = 0; row < part<QListWidget>(config, "CheckListBoxXZReports")->count(); ++row)
            marks << (part<QListWidget>(config, "CheckListBoxXZReports")->item(row)->checkState() == Qt::Checked);
        config.ButtonCloseClick();
        return config.result();
    });
    config.Execute(folder);
    return marks;
}

QPoint rowCentre(TFormConfig &config, int row)
{
    return part<QListWidget>(config, "CheckListBoxXZReports")->visualItemRect(part<QListWidget>(config, "CheckListBoxXZReports")->item(row)).center();
}

TEST(XZConfigWindow, ListsTheSixGroupsAsTheFileHoldsThem)
{
    struct Case
    {
        const char *name;
        QByteArray file;  // empty: none
        QList<bool> marks;
    } cases[] = {
        {"no file", {}, {false, true, false, true, true, true}},
        {"2 is on", "[XZConfig]\r\nCashierRep=2\r\n", {true, true, false, true, true, true}},
        {"yes is the default", "[XZConfig]\r\nDepartmentsRep=yes\r\nGiftVoucherRep=yes\r\n", {false, true, false, true, true, true}},
        {"all off", "[XZConfig]\r\nCashierRep=0\r\nDepartmentsRep=0\r\nGiftVoucherRep=0\r\nProductsRep=0\r\nTotalsRep=0\r\nVATRep=0\r\n",
         {false, false, false, false, false, false}},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        if (!c.file.isEmpty()) {
            QFile file(XZSwitches::filePath(folder.path()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        QStringList items;
        const QList<bool> marks = showConfig(folder.path(), [&](TFormConfig &config) {
            for (int row = 0; row < part<QListWidget>(config, "CheckListBoxXZReports")->count(); ++row)
                items << part<QListWidget>(config, "CheckListBoxXZReports")->item(row)->text();
        });
        EXPECT_EQ(marks, c.marks) << c.name;
        EXPECT_EQ(items, QStringList({"CASHIER REPORTS", "DEPARTMENT REPORTS", "GIFT VOUCHER REPORTS", "PRODUCT REPORTS",
                                      "TOTALS REPORT", "VAT REPORT"}));
        // Showing writes nothing.
        if (c.file.isEmpty()) {
            EXPECT_FALSE(QFile::exists(XZSwitches::filePath(folder.path()))) << c.name;
        }
    }
}

TEST(XZConfigWindow, OneTapWritesAllSixKeys)
{
    QTemporaryDir folder;
    const QList<bool> marks = showConfig(folder.path(), [](TFormConfig &config) {
        QTest::mouseClick(part<QListWidget>(config, "CheckListBoxXZReports")->viewport(), Qt::LeftButton, {}, rowCentre(config, 0));
    });
    EXPECT_EQ(marks, QList<bool>({true, true, false, true, true, true}));
    EXPECT_EQ(readFile(XZSwitches::filePath(folder.path())),
              "[XZConfig]\nCashierRep=1\nDepartmentsRep=1\nGiftVoucherRep=0\nProductsRep=1\nTotalsRep=1\nVATRep=1\n");
}

TEST(XZConfigWindow, ATapChangesOnlyItsOwnGroup)
{
    QTemporaryDir folder;
    XZSwitches giftVouchersOn;
    giftVouchersOn.giftVouchers = true;
    ASSERT_TRUE(giftVouchersOn.save(folder.path()));
    showConfig(folder.path(), [](TFormConfig &config) {
        config.CheckListBoxXZReportsMouseUp(Qt::LeftButton, rowCentre(config, 0));  // cashier on
        config.CheckListBoxXZReportsMouseUp(Qt::LeftButton, rowCentre(config, 5));  // VAT off
        config.CheckListBoxXZReportsMouseUp(Qt::LeftButton, rowCentre(config, 5));  // VAT on again
    });
    XZSwitches expected = giftVouchersOn;
    expected.cashier = true;
    EXPECT_EQ(XZSwitches::load(folder.path()), expected);
}

TEST(XZConfigWindow, ReleasesOffTheRowsOrOfAnotherButtonDoNothing)
{
    QTemporaryDir folder;
    const QList<bool> marks = showConfig(folder.path(), [](TFormConfig &config) {
        config.CheckListBoxXZReportsMouseUp(Qt::RightButton, rowCentre(config, 0));
        const QRect last = part<QListWidget>(config, "CheckListBoxXZReports")->visualItemRect(part<QListWidget>(config, "CheckListBoxXZReports")->item(5));
        config.CheckListBoxXZReportsMouseUp(Qt::LeftButton, QPoint(last.center().x(), last.bottom() + 10));
    });
    EXPECT_EQ(marks, QList<bool>({false, true, false, true, true, true}));
    EXPECT_FALSE(QFile::exists(XZSwitches::filePath(folder.path())));
}

TEST(XZConfigWindow, AFileThatCannotBeWrittenIsShown)
{
    QTemporaryDir root;
    const QString missing = QDir(root.path()).filePath("gone");
    ScriptedMessages messages;
    TFormConfig config;
    messages.handleNextDialog([&](QDialog &) {
        config.CheckListBoxXZReportsMouseUp(Qt::LeftButton, rowCentre(config, 1));
        config.ButtonCloseClick();
        return config.result();
    });
    config.Execute(missing);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("XZConfig.ini")) << messages.texts()[0].toStdString();
    EXPECT_FALSE(config.Switches.departments);  // the mark stands as tapped
}

TEST(XZConfigWindow, LooksAsATouchWindow)
{
    TFormConfig config;
    EXPECT_EQ(config.size(), QSize(819, 552));
    EXPECT_EQ(config.windowTitle(), "X/Z Read Config");
    EXPECT_EQ(part<QLabel>(config, "PanelTop")->text(), "X/Z Read Config");
    EXPECT_EQ(part<QLabel>(config, "PanelTop")->height(), 95);
}

} // namespace
