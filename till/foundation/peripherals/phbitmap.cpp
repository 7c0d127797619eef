#include "till/foundation/peripherals/phbitmap.h"

#include "till/foundation/peripherals/serialcom.h"
#include "platform/files/picturefile.h"

#include <QImage>

namespace {

// A dot prints black when it is dark and not transparent.
bool isBlack(QRgb pixel)
{
    return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
}

} // namespace

bool TPHBitmap::LoadFromFile(const QString &path)
{
    const QImage picture = PictureFile::read(path, nullptr, "bmp");
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false;

    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = qMin((source.width() + 7) / 8 * 8, maxDots);
    const int height = qMin(source.height(), maxDots);
    const int bytesPerRow = width / 8;

    QByteArray raster(bytesPerRow * height, '\0');
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width && x < source.width(); ++x) {
            if (isBlack(row[x]))
                raster[y * bytesPerRow + x / 8] = static_cast<char>(raster[y * bytesPerRow + x / 8] | (0x80 >> (x % 8)));
        }
    }

    m_raster = raster;
    m_width = width;
    m_height = height;
    m_ready = true;
    return true;
}

void TPHBitmap::SendRaster(TSerialCOM *port, int delay, int extraPause, const std::function<void(int)> &pause) const
{
    if (!m_ready || !port)
        return;
    const char header[8] = {0x1D, 0x76, 0x30, 0x00, static_cast<char>(m_width / 8), 0x00,
                            static_cast<char>(m_height), 0x00};
    port->Write(header, sizeof header);
    pause(delay);
    port->Write(m_raster);
    if (extraPause != 0)
        pause(extraPause);
}

void TPHBitmap::Clear()
{
    m_raster.clear();
    m_width = 0;
    m_height = 0;
    m_ready = false;
}
