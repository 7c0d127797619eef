#pragma once

#include <QString>

// A column's kind as both databases store it.
enum class DbColumnType { Integer, Numeric, Double, Text, Date, Time, Timestamp, Boolean, Blob };

struct DbColumn
{
    QString name;  // upper case
    DbColumnType type = DbColumnType::Text;
    QString declaredType;  // in the schema file's form: "VARCHAR(30)", "NUMERIC(19,4)", "DATE"
    bool autoIncrement = false;
};
