#pragma once

#include "platform/db/dbsession.h"
#include "platform/db/testing/databasetest.h"

#include <memory>

// Two people at two desks on one back-office database (every table of the schema), each
// window with its own session, on both databases: window A loads, window B loads, one saves,
// then the other; what the second save does to the first one's work is what a test checks.
class TwoWindowsTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            m_second = openSession();
    }
    void TearDown() override
    {
        m_second.reset();
        SchemaDatabaseTest::TearDown();
    }

    DbSession &windowA() { return session(); }
    DbSession &windowB() { return *m_second; }

private:
    std::unique_ptr<DbSession> m_second;
};
