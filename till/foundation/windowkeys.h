#pragma once

class QWidget;

// What a till window takes from the keyboard. A barcode scanner types its code and an Enter into
// whichever window is in front; the sale screen's scan hold (till/sale/scanhold.h) reads this
// mark to tell a scan from the window's own input:
// - None (every window not marked: messages, questions, lists, the change dialog, the card
//   wait): the window takes no typed characters, so characters typed into it are a scan;
// - Digits (amount keypads): typed digits are the window's, unless they come at a scanner's
//   speed and end with Enter;
// - Text (logins, searches, serial numbers): everything typed is the window's, scans included.
enum class WindowKeys { None, Digits, Text };

void markWindowKeys(QWidget &window, WindowKeys keys);
WindowKeys windowKeys(const QWidget &window);
