#pragma once

#include <QStringList>
#include <functional>

// Prints one of the card terminal's receipts (the merchant's or the customer's copy, or the
// simulator's test receipt); the till sets it to its slip printing after the login.
using PdqReceiptCallback = std::function<void(const QStringList &lines)>;
