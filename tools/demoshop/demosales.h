#pragma once

#include <QDate>

class DbSession;

// Six months of takings in the demo back office up to today, so every sales report has rows
// for its longer ranges: two tills at each selling branch (1 and 3; branch 1's till 1 is the demo
// till and keeps its own numbers), opening hours with a lunchtime peak, Saturday the busiest day,
// sales of the branch's stock at its own prices by all three cashiers, returns refunded in cash
// or on a credit note, open-department lines, line discounts, gift vouchers sold, cash with
// change, cards by name, cheques, gift vouchers and credit notes spent, and each day's no sales,
// pay outs and pay ins; as a Z read delivers them, each line with its cost and VAT rate. A fixed
// seed makes the same takings every time.
void addDemoSales(DbSession &session, const QDate &today);
