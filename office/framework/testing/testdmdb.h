#pragma once

#include "office/framework/dmdb.h"
#include "platform/db/dbconnectionsettings.h"

// The data module of a database test: connects to the test's database instead of the one the
// settings name (the test databases cannot be called DATARETAIL), and takes its log and
// program name from the program file given.
class TestDMDB : public Office::TDMDB
{
public:
    TestDMDB(const DbConnectionSettings &database, const QString &programFile)
        : m_database(database)
    {
        SetProgramFile(programFile);
    }
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }

private:
    DbConnectionSettings m_database;
};
