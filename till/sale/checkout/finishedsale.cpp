#include "till/sale/checkout/finishedsale.h"

#include "till/sale/moneytext.h"

QString FinishedSale::changeText() const
{
    return MoneyText::amount(-change);
}
