#include "till/sale/checkout/papermoneyqueues.h"

void PaperMoneyQueues::Clear()
{
    CreditNotesToRedeem.clear();
    GiftVouchersToRedeem.clear();
    CreditNotesToIssue.clear();
    GiftVouchersToIssue.clear();
}

bool PaperMoneyQueues::IsEmpty() const
{
    return CreditNotesToRedeem.isEmpty() && GiftVouchersToRedeem.isEmpty() && CreditNotesToIssue.isEmpty()
        && GiftVouchersToIssue.isEmpty();
}
