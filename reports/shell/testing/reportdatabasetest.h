/*
 * Base for tests that run report code against a database. SetUp() builds on the schema fixture: it
 * writes the settings files, adds the first staff row and then creates the data module on the
 * test's connection; TearDown() undoes this in reverse. Derived fixtures call the base SetUp()
 * first and then insert their own rows with the add helpers.
 */
#pragma once

#include "office/framework/dmdb.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/paths.h"

#include <memory>

// The data module of a report test: connects to the test's database (test databases cannot be
// called DATARETAIL).
class ReportTestDMDB : public Office::TDMDB
{
public:
    ReportTestDMDB(const DbConnectionSettings &database, const QString &program) : m_database(database)
    {
        SetProgramFile(Paths::programsFolder() + QLatin1Char('/') + program);
    }
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }

private:
    // A copy, so the module does not depend on how long the caller's settings live.
    DbConnectionSettings m_database;
};

// A report program's surroundings on a database with every table: its own settings folder with
// SetupMUBO.ini, the user ANNA (staff ID 1) in STAFF and user.txt, and the data module DMDB.
class ReportDatabaseTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        appData.writeSettings("[Local]\r\nLOBranchID=1\r\nLOUseImages=0\r\n");
        // User name, then staff ID; keep both in step with the STAFF row added next.
        appData.writeFile(QStringLiteral("user.txt"), "ANNA\r\n1\r\n");
        addStaff(1, "ANNA", "Smith", "Anna");
        // Created last, once the files and the staff row exist. program() is called here and not
        // in a constructor, so a derived fixture's override takes effect.
        dataModule = std::make_unique<ReportTestDMDB>(settings(), program());
    }
    void TearDown() override
    {
        // Released before the base class tears down the database the module was given.
        dataModule.reset();
        SchemaDatabaseTest::TearDown();
    }

    virtual QString program() const { return QStringLiteral("Dayclose"); }

    // ID 1 is taken by SetUp(), so derived fixtures need other IDs. Password and level are the
    // same for every row.
    void addStaff(int id, const char *userName, const char *surname, const char *firstName)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SURNAME, FIRST_NAME, "
                                                 "SECURITY_LEVEL) VALUES (:ID, :USERNAME, :PASSWORD, :SURNAME, "
                                                 ":FIRST_NAME, :LEVEL)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("USERNAME"), QString::fromLatin1(userName));
        insert.bindValue(QStringLiteral("PASSWORD"), QStringLiteral("1111"));
        insert.bindValue(QStringLiteral("SURNAME"), QString::fromLatin1(surname));
        insert.bindValue(QStringLiteral("FIRST_NAME"), QString::fromLatin1(firstName));
        insert.bindValue(QStringLiteral("LEVEL"), QStringLiteral("MANAGER"));
        insert.exec();
    }

    void addBranch(int id, const QString &name)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (:ID, :NAME)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("NAME"), name);
        insert.exec();
    }

    PrivateAppData appData;
    std::unique_ptr<ReportTestDMDB> dataModule;
};
