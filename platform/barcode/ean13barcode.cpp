#include "platform/barcode/ean13barcode.h"

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QFontMetricsF>

#include <zint.h>

#include <algorithm>

namespace Barcode {

namespace {

bool isTwelveDigits(const QString &text)
{
    return text.size() == 12 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// libzint's symbol, freed however the encoding ends.
struct ZintSymbol
{
    zint_symbol *symbol = ZBarcode_Create();
    ~ZintSymbol()
    {
        if (symbol)
            ZBarcode_Delete(symbol);
    }
};

SymbolPointer encodeWithZint(const QString &twelveDigits, bool withDigits, QString *error)
{
    ZintSymbol zint;
    if (!zint.symbol) {
        if (error)
            *error = QStringLiteral("out of memory");
        return nullptr;
    }
    zint.symbol->symbology = BARCODE_EANX;
    zint.symbol->show_hrt = withDigits ? 1 : 0;
    const QByteArray data = twelveDigits.toLatin1();
    const int result = ZBarcode_Encode_and_Buffer_Vector(zint.symbol, reinterpret_cast<const unsigned char *>(data.constData()),
                                                         int(data.size()), 0);
    if (result >= ZINT_ERROR || !zint.symbol->vector) {
        if (error)
            *error = QString::fromLatin1(zint.symbol->errtxt);
        return nullptr;
    }
    auto symbol = std::make_shared<Ean13Symbol>();
    const zint_vector *vector = zint.symbol->vector;
    symbol->size = QSizeF(vector->width, vector->height);
    for (const zint_vector_rect *rect = vector->rectangles; rect; rect = rect->next)
        symbol->bars.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    for (const zint_vector_string *string = vector->strings; string; string = string->next) {
        Ean13Symbol::Digits digits;
        digits.baseline = QPointF(string->x, string->y);
        digits.size = string->fsize;
        digits.text = QString::fromUtf8(reinterpret_cast<const char *>(string->text), string->length);
        symbol->digits.append(digits);
    }
    symbol->code = QString::fromLatin1(reinterpret_cast<const char *>(zint.symbol->text));
    symbol->code.remove(QLatin1Char(' '));
    return symbol;
}

} // namespace

SymbolPointer encodeEan13(const QString &twelveDigits, bool withDigits, QString *error)
{
    if (!isTwelveDigits(twelveDigits)) {
        if (error)
            *error = QStringLiteral("an EAN-13 is made of twelve digits");
        return nullptr;
    }
    // A print repeats few codes many times over: keep the last few hundred.
    static QMutex mutex;
    static QHash<QString, SymbolPointer> cache;
    const QString key = twelveDigits + (withDigits ? QLatin1Char('+') : QLatin1Char('-'));
    {
        QMutexLocker lock(&mutex);
        if (const auto found = cache.constFind(key); found != cache.constEnd())
            return found.value();
    }
    SymbolPointer symbol = encodeWithZint(twelveDigits, withDigits, error);
    if (symbol) {
        QMutexLocker lock(&mutex);
        if (cache.size() >= 512)
            cache.clear();
        cache.insert(key, symbol);
    }
    return symbol;
}

void paint(QPainter &painter, const QRectF &box, const Ean13Symbol &symbol, int angleDegrees)
{
    if (box.isEmpty() || symbol.size.isEmpty())
        return;
    const int quarter = ((angleDegrees % 360) + 360) % 360;
    const bool upright = quarter == 90 || quarter == 270;
    // The symbol's own frame: its length along the box's width, or along its height when turned.
    const double length = upright ? box.height() : box.width();
    const double thickness = upright ? box.width() : box.height();
    const double sx = length / symbol.size.width();
    const double sy = thickness / symbol.size.height();

    painter.save();
    painter.translate(box.center());
    painter.rotate(-angleDegrees);
    painter.translate(-length / 2, -thickness / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &bar : symbol.bars)
        painter.drawRect(QRectF(bar.x() * sx, bar.y() * sy, bar.width() * sx, bar.height() * sy));

    // Digits keep their proportions: sized by the smaller of the two stretches. Drawn as text,
    // so a PDF holds the font once rather than every digit's outline.
    const double textScale = std::min(sx, sy);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const Ean13Symbol::Digits &digits : symbol.digits) {
        const double k = digits.size * textScale / 100.0;
        painter.save();
        painter.translate(digits.baseline.x() * sx, digits.baseline.y() * sy);
        painter.scale(k, k);
        painter.drawText(QPointF(-metrics.horizontalAdvance(digits.text) / 2, 0), digits.text);
        painter.restore();
    }
    painter.restore();
}

} // namespace Barcode
