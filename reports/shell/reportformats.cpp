#include "reports/shell/reportformats.h"

QString PlainNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

double PercentOf(double part, double whole)
{
    return whole == 0 ? 0 : part / whole * 100;
}
