#pragma once

// The colours moved to the shared look; this name stays for the sale screen and the launcher
// until they include it directly.
#include "common/forms/look.h"
