/*
 * Makes databases with a run of the Storeforge program and opens them with the back office's own
 * data module, so the two have to agree on folder names and schema. The program must have ended
 * with 0 before the loop connects, first with training off and then with it on.
 */
#include "setup/storeforge/storeforgecopy.h"

#include "office/framework/dmdb.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/db/schemaloader.h"
#include "platform/messages/messages.h"

#include <gtest/gtest.h>

namespace {

// The embedded back office of a single-machine shop: DBHost names the folder that holds
// DATARETAIL and DATARETAILTRAIN, which Storeforge makes.
TEST(StoreforgeBackOffice, MakesDatabasesABackOfficeOpensThroughItsDbHostFolder)
{
    StoreforgeCopy copy;
    ASSERT_TRUE(copy.isValid());
    QTemporaryDir share;
    QDir().mkpath(share.filePath("DATARETAIL"));
    QDir().mkpath(share.filePath("DATARETAILTRAIN"));
    // arg puts the share's path in for both %1, so the two databases lie side by side under the
    // folder that DBHost names later.
    copy.writeAnswers(QStringLiteral("[database]\r\ndataretail=%1/DATARETAIL/\r\ndatatrain=%1/DATARETAILTRAIN/\r\n"
                                     "[sql]\r\nfile=%2\r\n")
                          .arg(share.path(), SchemaLoader::findSchemaFile())
                          .toUtf8());
    ASSERT_TRUE(copy.run({"-load"}));
    ASSERT_EQ(copy.exitCode, 0) << copy.errorOutput.toStdString();

    for (const bool train : {false, true}) {
        // Settings and TDMDB are new in each pass, and LOUseTrain is the one setting that differs.
        PrivateAppData appData;
        appData.writeSettings(QStringLiteral("[Database]\r\nDBHost=%1\r\n[Local]\r\nLOUseTrain=%2\r\n")
                                  .arg(share.path(), train ? QStringLiteral("1") : QStringLiteral("0"))
                                  .toUtf8());
        ScriptedMessages messages;
        Office::TDMDB dm;
        dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Itembook"));
        ASSERT_TRUE(dm.StartUp());
        ASSERT_TRUE(dm.ConnectRemoteDB()) << messages.texts().join(u'\n').toStdString();
        ASSERT_TRUE(dm.RunQuery(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS"), {}, dm.DBQueryRemote3));
        // A count of 0 instead of a failed query shows that PRODUCTS exists and holds no rows.
        EXPECT_EQ(dm.DBQueryRemote3.integer(QStringLiteral("N")), 0);
        EXPECT_TRUE(messages.requests().isEmpty());
    }
}

} // namespace
