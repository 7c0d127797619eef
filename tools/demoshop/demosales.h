#pragma once

#include <QDate>

class DbSession;

// A few days of takings in the demo back office, so the sales reports show something: the
// three days up to today at the first branch's till 2 (sales of the demo products by both
// cashiers, a return, an open-department sale, a gift voucher, cash with change, cheques, two
// card names, a credit note issued and redeemed, a gift voucher spent, a no sale, pay outs and a
// pay in), as a Z read delivers them, each line with its cost and VAT rate.
void addDemoSales(DbSession &session, const QDate &today);
