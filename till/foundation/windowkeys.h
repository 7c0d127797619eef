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

// The pace of a barcode scanner or a card reader: each key within KeyGapMs of the one before by
// the keyboard's own clock (the key events' time stamps, so a busy till that takes its keys late
// still tells a person from a reader). A person types slower.
class ReaderRun
{
public:
    static constexpr long long KeyGapMs = 50;

    // A key at keyboard time at comes within the gap of a key at previousAt (a clock that went
    // back is no run).
    static bool follows(long long previousAt, long long at);

    // A character typed at time at; first begins the run afresh.
    void typed(long long at, bool first);
    // The run is broken: a key or a change that did not come from the reader.
    void broken() { m_whole = false; }
    // Every character so far came in one run, and a key at time at ends it at the reader's pace.
    bool endsAt(long long at) const { return m_whole && follows(m_lastAt, at); }

private:
    bool m_whole = false;
    long long m_lastAt = 0;
};
