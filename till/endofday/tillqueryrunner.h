#pragma once

#include "common/takings/takingsfigures.h"

#include <stdexcept>

namespace Till { class TDMDB; }

// Raised when a report query failed: the data module has already logged and shown its error.
class ReportQueryFailed : public std::runtime_error
{
public:
    ReportQueryFailed() : std::runtime_error("report query failed") {}
};

// The report queries of the X and Z reads run through the data module, which logs and shows a
// failure; the runner then raises so that building stops.
TakingsQueryRunner tillQueryRunner(Till::TDMDB &db);
