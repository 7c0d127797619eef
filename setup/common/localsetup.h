#pragma once

#include "setup/common/setupoutcome.h"

#include <QString>

namespace Setup {
class TDMDB;
}

// The folders and file of one Storeforge setup. Each database folder holds (or will hold) an
// embedded database: a till's <till root>/DATARETAIL/ or the back office's <DBHost>/DATARETAIL/,
// and the same for DATARETAILTRAIN.
struct LocalSetupRequest
{
    QString liveFolder;
    QString trainingFolder;  // empty: the live database only
    QString temporaryFolder;
    QString sqlFile;
};

// Storeforge's setup: checks the request, tests the temporary folder, then brings the live and
// then the training database up to the SQL file. Every failure is reported naming its database;
// the outcome is complete only when every database asked for is.
class LocalSetup
{
public:
    explicit LocalSetup(Setup::TDMDB &dm) : m_dm(dm) {}

    // Adds the trailing "/" to the live and temporary folders of the request, as they are used.
    SetupOutcome run(LocalSetupRequest &request);

private:
    Setup::TDMDB &m_dm;
};
