#pragma once

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "platform/messages/messages.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "testsupport/programdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A till with its folders and log in a temporary PROGRAMDATA, whose local session is on the
// test database (SQLite or PostgreSQL) holding every table of the schema. Messages go to a
// script.
class TillDatabaseTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        ASSERT_TRUE(programData.isValid());
        QDir().mkpath(programData.path() + "/Quorlan/briskopos");
        hws = std::make_unique<TDMHWS>();
        ASSERT_TRUE(hws->InitSettings());
        hws->Settings->TillBranchID = 3;
        hws->Settings->TillPOSID = 2;
        db = std::make_unique<Till::TDMDB>(*hws);
        db->SetSetup(hws->Settings.get());
        db->SessionLocal.connect(settings());
    }

    void TearDown() override
    {
        db.reset();
        hws.reset();
        SchemaDatabaseTest::TearDown();
    }

    // Runs one statement with its values on the test's own session.
    void run(const QString &sql, const DbParams &values = {})
    {
        DbQuery query(session());
        query.run(sql, values);
    }

    int count(const QString &table)
    {
        DbQuery query(session(), "SELECT COUNT(*) AS N FROM " + table);
        query.exec();
        return int(query.integer("N"));
    }

    QString logText() const
    {
        QFile file(hws->LogFileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    ScopedProgramData programData;
    ScriptedMessages messages;
    std::unique_ptr<TDMHWS> hws;
    std::unique_ptr<Till::TDMDB> db;
};
