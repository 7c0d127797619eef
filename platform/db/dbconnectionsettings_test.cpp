/*
 * Checks how settings values become an embedded folder or a server address, and that texts made
 * for messages give away no login. A table of DBHost values drives the first part through one
 * parameterised test; two plain tests cover description and withoutLogin. No database is needed,
 * as only the settings object is built and read.
 */
#include "platform/db/dbconnectionsettings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct SettingsCase
{
    const char *dbHost;
    const char *dbName;
    const char *embeddedFolder;  // empty: a server
    const char *host;
    int port;
};

// A test name from DBHost: letters and digits kept, the rest "_".
std::string caseName(const ::testing::TestParamInfo<SettingsCase> &info)
{
    std::string name;
    // isalnum is undefined for a negative char, hence the cast.
    for (const char *c = info.param.dbHost; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    // GoogleTest needs unique names, and "a:b" and "a.b" would both become "a_b"; the index keeps
    // them apart. A row inserted in the middle therefore renames the tests after it.
    return name + "_" + std::to_string(info.index);
}

// GoogleTest finds this by its argument's namespace and shows DBHost for a failed case instead of
// the struct's raw bytes.
void PrintTo(const SettingsCase &c, std::ostream *out)
{
    *out << c.dbHost;
}

class ConnectionSettingsFromSettings : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(ConnectionSettingsFromSettings, FollowsTheDbHostRule)
{
    const SettingsCase &c = GetParam();
    const DbConnectionSettings settings =
        DbConnectionSettings::fromSettings(c.dbHost, c.dbName, "brisko", "secret");
    EXPECT_EQ(settings.embeddedFolder, QString::fromUtf8(c.embeddedFolder));
    EXPECT_EQ(settings.isEmbedded(), *c.embeddedFolder != '\0');
    // An embedded row's host and port are not compared: its port of 0 is a filler, while the
    // object keeps 5432.
    if (!settings.isEmbedded()) {
        EXPECT_EQ(settings.host, QString::fromUtf8(c.host));
        EXPECT_EQ(settings.port, c.port);
        // The row's name is compared as written, so a row with blanks around dbName would fail,
        // because fromSettings trims it.
        EXPECT_EQ(settings.databaseName, QString::fromUtf8(c.dbName));
        EXPECT_EQ(settings.userName, "brisko");
        EXPECT_EQ(settings.password, "secret");
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ConnectionSettingsFromSettings,
    ::testing::Values(SettingsCase{"backoffice", "DATARETAIL", "", "backoffice", 5432},
                      SettingsCase{"10.0.0.5:6001", "DATARETAIL", "", "10.0.0.5", 6001},
                      SettingsCase{" backoffice:5433 ", "DATARETAILTRAIN", "", "backoffice", 5433},
                      SettingsCase{"backoffice:port", "DATARETAIL", "", "backoffice", 0},
                      SettingsCase{"::1", "DATARETAIL", "", "::1", 5432},
                      SettingsCase{"/srv/brisko", "DATARETAIL", "/srv/brisko/DATARETAIL", "", 0},
                      SettingsCase{"/srv/brisko/", "DATARETAILTRAIN", "/srv/brisko/DATARETAILTRAIN", "", 0}),
    caseName);

TEST(ConnectionSettings, DescriptionNeverShowsThePassword)
{
    const DbConnectionSettings server =
        DbConnectionSettings::server("backoffice", 5432, "DATARETAIL", "brisko", "S3cr3t!");
    EXPECT_FALSE(server.description().contains("S3cr3t!"));
    EXPECT_TRUE(server.description().contains("DATARETAIL"));
    EXPECT_TRUE(server.description().contains("backoffice:5432"));
    // This holds only while the user name is no part of the host or database name used above.
    EXPECT_FALSE(server.description().contains("brisko"));
}

TEST(ConnectionSettings, ServerTextsLoseTheLogin)
{
    const DbConnectionSettings server =
        DbConnectionSettings::server("backoffice", 5432, "DATARETAIL", "data", "S3cr3t!");
    // The quotes around the user count as word borders and stay, while "database" at the end
    // begins with the user name and must survive.
    EXPECT_EQ(server.withoutLogin("FATAL: password authentication failed for user \"data\" (S3cr3t!) on database"),
              "FATAL: password authentication failed for user \"********\" (********) on database");
}

} // namespace
