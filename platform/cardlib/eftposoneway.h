#pragma once

// The four entry points of the card-terminal library "pdq_eftpos_oneway", as the till calls
// them: plain C functions with the C calling convention (the caller removes the arguments).
// The till looks them up by these exact names; any of them may be missing.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// port: zero-terminated text such as "COM1:"; baud: 9600; merchantId: the till's merchant id.
typedef void (*EftposOneWaySetupFunction)(const char *port, int32_t baud, int32_t merchantId);
// path: the log file; on: 1 to log.
typedef void (*EftposOneWayLogFunction)(const char *path, uint8_t on);
// amount: positive; approved when the low byte of the answer is not 0.
typedef int32_t (*EftposOneWayPurchaseFunction)(float amount);
typedef int32_t (*EftposOneWayRefundFunction)(float amount);

#ifdef __cplusplus
}
#endif

#define EFTPOS_ONEWAY_LIBRARY_NAME "pdq_eftpos_oneway"
#define EFTPOS_ONEWAY_SETUP "_eftpos_OneWay_Setup"
#define EFTPOS_ONEWAY_LOG "_eftpos_OneWay_Log"
#define EFTPOS_ONEWAY_PURCHASE "_eftpos_OneWay_Purchase"
#define EFTPOS_ONEWAY_REFUND "_eftpos_OneWay_Refund"
