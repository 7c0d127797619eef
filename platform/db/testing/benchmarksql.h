#pragma once

#include <QString>

// SQL pieces the benchmarks make their large data sets with, on either database.
namespace BenchmarkSql {

// The ten-character PLU of product number n (an SQL expression): eight digits, then "00".
inline QString pluExpression(bool postgres, const QString &n)
{
    return postgres ? QStringLiteral("LPAD(CAST(%1 AS VARCHAR(8)), 8, '0') || '00'").arg(n)
                    : QStringLiteral("SUBSTR('00000000' || %1, -8) || '00'").arg(n);
}

// "WITH RECURSIVE N(I)" counting from 1 to count, put in front of a statement.
inline QString series(int count)
{
    return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) ").arg(count);
}

} // namespace BenchmarkSql
