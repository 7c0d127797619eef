#pragma once

#include <QColor>

// The forms' colours are given as old-platform colour numbers (16768477 is pale blue): the
// low byte is red, the next green, the third blue.
inline QColor vclColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Colours every back-office form shares.
constexpr int PaleBlue = 16768477;   // red 221, green 221, blue 255
constexpr int LightGrey = 16053492;
