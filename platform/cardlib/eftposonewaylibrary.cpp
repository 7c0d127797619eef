// The project's own card-terminal library "pdq_eftpos_oneway": a stand-in terminal for tills
// that use the library driver. It approves every payment (answer 1) unless its control file
// says otherwise, and appends one line per call to the log file it is given.
//
// Control file: pdq_eftpos_oneway.ctl beside the log file. Its first word "decline" declines
// every payment (answer 0). Test builds compile the same source with
//   EFTPOS_ONEWAY_ALWAYS_ANSWER=<n>  every payment answers n (256: low byte 0, a decline);
//   EFTPOS_ONEWAY_WITHOUT_PURCHASE   the purchase entry point is left out.
// No card data passes through here: the log holds calls and amounts only.
#include "platform/cardlib/eftposoneway.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#define EFTPOS_EXPORT extern "C" __attribute__((visibility("default")))

// Plain C data only: a library holding C++ objects with static storage could not be unloaded.
namespace {

char logPath[4096];
bool logOn = false;

void logLine(const char *text)
{
    if (!logOn || logPath[0] == '\0')
        return;
    if (FILE *file = std::fopen(logPath, "ab")) {
        std::fputs(text, file);
        std::fputs("\r\n", file);
        std::fclose(file);
    }
}

#ifndef EFTPOS_ONEWAY_ALWAYS_ANSWER
bool controlSaysDecline()
{
    if (logPath[0] == '\0')
        return false;
    char control[sizeof logPath + 32];
    std::snprintf(control, sizeof control, "%s", logPath);
    char *slash = std::strrchr(control, '/');
    char *name = slash ? slash + 1 : control;
    std::snprintf(name, sizeof control - std::size_t(name - control), "pdq_eftpos_oneway.ctl");
    FILE *file = std::fopen(control, "rb");
    if (!file)
        return false;
    char word[16] = {};
    const bool decline = std::fscanf(file, "%15s", word) == 1 && std::strcmp(word, "decline") == 0;
    std::fclose(file);
    return decline;
}
#endif

int32_t answerFor(const char *call, float amount)
{
#ifdef EFTPOS_ONEWAY_ALWAYS_ANSWER
    const int32_t answer = EFTPOS_ONEWAY_ALWAYS_ANSWER;
#else
    const int32_t answer = controlSaysDecline() ? 0 : 1;
#endif
    // The amount as whole pence and as the float's bits: both independent of the locale.
    uint32_t bits = 0;
    std::memcpy(&bits, &amount, sizeof bits);
    char line[128];
    std::snprintf(line, sizeof line, "%s pence=%ld bits=%08x answer=%d", call, std::lround(double(amount) * 100.0),
                  unsigned(bits), int(answer));
    logLine(line);
    return answer;
}

} // namespace

EFTPOS_EXPORT void _eftpos_OneWay_Setup(const char *port, int32_t baud, int32_t merchantId)
{
    char line[256];
    std::snprintf(line, sizeof line, "Setup port=%.100s baud=%d merchant=%d", port ? port : "", int(baud), int(merchantId));
    logLine(line);
}

EFTPOS_EXPORT void _eftpos_OneWay_Log(const char *path, uint8_t on)
{
    std::snprintf(logPath, sizeof logPath, "%s", path ? path : "");
    logOn = on != 0;
    logLine("Log on");
}

#ifndef EFTPOS_ONEWAY_WITHOUT_PURCHASE
EFTPOS_EXPORT int32_t _eftpos_OneWay_Purchase(float amount)
{
    return answerFor("Purchase", amount);
}
#endif

EFTPOS_EXPORT int32_t _eftpos_OneWay_Refund(float amount)
{
    return answerFor("Refund", amount);
}
