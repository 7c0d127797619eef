#include "till/foundation/windowkeys.h"

#include <QVariant>
#include <QWidget>

namespace {

const char *const WindowKeysProperty = "tillWindowKeys";

} // namespace

void markWindowKeys(QWidget &window, WindowKeys keys)
{
    window.setProperty(WindowKeysProperty, int(keys));
}

WindowKeys windowKeys(const QWidget &window)
{
    const QVariant keys = window.property(WindowKeysProperty);
    return keys.isValid() ? WindowKeys(keys.toInt()) : WindowKeys::None;
}

bool ReaderRun::follows(long long previousAt, long long at)
{
    return at >= previousAt && at - previousAt <= KeyGapMs;
}

void ReaderRun::typed(long long at, bool first)
{
    m_whole = first || (m_whole && follows(m_lastAt, at));
    m_lastAt = at;
}
