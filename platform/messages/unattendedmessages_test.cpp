/*
 * Checks that an unattended run writes its messages to the standard error output, opens no box
 * without a screen, and chooses the offscreen platform only when no display is named. The message
 * tests capture that output around a scope in which an UnattendedMessages object is the presenter.
 * The environment test changes variables of the whole process, so a guard object puts them back.
 */
#include "platform/messages/unattendedmessages.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

namespace {

// Tests run on the offscreen platform: there is no screen, so no box waits for anybody.
TEST(UnattendedMessages, EveryMessageGoesToTheStandardErrorOutputAndNoBoxWithoutAScreen)
{
    ASSERT_FALSE(UnattendedRun::hasScreen());
    for (const UnattendedMessages::Boxes boxes : {UnattendedMessages::Boxes::Never, UnattendedMessages::Boxes::WhenOnScreen}) {
        // This script would answer Yes, so the No below proves that the question never reached it.
        ScriptedMessages before(true);
        testing::internal::CaptureStderr();
        {
            UnattendedMessages unattended(QStringLiteral("Storeforge"), boxes);
            Messages::show(QStringLiteral("Please select a SQL file."), QStringLiteral("Database Setup"),
                           MessageKind::Warning);
            EXPECT_FALSE(Messages::confirm(QStringLiteral("Go on?")));
        }
        // Read after the inner scope has ended. The captions are not part of the output, only
        // program name and text.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Storeforge: Please select a SQL file.\nStoreforge: Go on?\n");
        EXPECT_TRUE(before.requests().isEmpty());
        EXPECT_EQ(&Messages::presenter(), &before);
    }
}

TEST(UnattendedMessages, AlsoToSeesEveryRequest)
{
    QList<MessageRequest> seen;
    testing::internal::CaptureStderr();
    {
        // The callback keeps a copy of each request, so the kind and caption, which the written
        // line lacks, can be checked afterwards.
        UnattendedMessages unattended(QStringLiteral("Harvester"), UnattendedMessages::Boxes::Never,
                                      [&seen](const MessageRequest &request) { seen.append(request); });
        Messages::show(QStringLiteral("Finished"), QStringLiteral("Harvester"));
        EXPECT_FALSE(Messages::confirm(QStringLiteral("Are you sure?")));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Harvester: Finished\nHarvester: Are you sure?\n");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].text, QStringLiteral("Finished"));
    EXPECT_EQ(seen[0].caption, QStringLiteral("Harvester"));
    EXPECT_EQ(seen[1].kind, MessageKind::Confirmation);
}

// The variables as they were, restored at the end of the test.
class SavedEnvironment
{
public:
    SavedEnvironment()
    {
        for (const char *name : Names)
            m_values.append(qgetenv(name));
    }
    ~SavedEnvironment()
    {
        // Values are matched to Names by position. An unset variable was read as an empty value,
        // so empty is restored as unset.
        for (int i = 0; i < 3; ++i) {
            if (m_values[i].isEmpty())
                qunsetenv(Names[i]);
            else
                qputenv(Names[i], m_values[i]);
        }
    }
    static constexpr const char *Names[3] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

private:
    QList<QByteArray> m_values;
};

TEST(UnattendedRun, DrawsOffScreenOnlyWithoutAnyDisplay)
{
    // Declared before any change, so its destructor restores the variables however the test ends.
    const SavedEnvironment saved;
    struct Case
    {
        const char *platform;
        const char *display;
        const char *wayland;
        QByteArray expected;
    };
    // With nothing set the result is "offscreen". A DISPLAY of ":0" or a Wayland display leaves
    // the platform variable unset, and "xcb" is kept even though no display is named.
    const Case cases[] = {
        {"", "", "", "offscreen"},
        {"", ":0", "", ""},
        {"", "", "wayland-0", ""},
        {"xcb", "", "", "xcb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const char *values[3] = {c.platform, c.display, c.wayland};
        for (int i = 0; i < 3; ++i) {
            if (*values[i])
                qputenv(SavedEnvironment::Names[i], values[i]);
            else
                qunsetenv(SavedEnvironment::Names[i]);
        }
        UnattendedRun::useOffscreenWithoutDisplay();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.expected);
    }
}

} // namespace
