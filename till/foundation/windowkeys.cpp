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
