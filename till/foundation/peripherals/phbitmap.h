#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TSerialCOM;

// A receipt logo as the printer's monochrome raster: rows from the top, 8 dots per byte with
// the leftmost dot in the most significant bit, a set bit printing black. The width is raised
// to a multiple of 8 (the added columns stay white) and both sides are capped at 248 dots.
class TPHBitmap
{
public:
    static constexpr int maxDots = 248;

    // Reads a Windows bitmap and turns it into the raster; false when the file cannot be read
    // or converted (an earlier raster then stays as it was).
    bool LoadFromFile(const QString &path);
    // GS v 0 header, a pause of delay, the raster in one write, then the extra pause when it
    // is not 0. Nothing is sent without a ready raster or without a port.
    void SendRaster(TSerialCOM *port, int delay, int extraPause, const std::function<void(int)> &pause) const;
    void Clear();

    bool IsReady() const { return m_ready; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int ByteCount() const { return static_cast<int>(m_raster.size()); }
    const QByteArray &Raster() const { return m_raster; }

private:
    QByteArray m_raster;
    int m_width = 0;
    int m_height = 0;
    bool m_ready = false;
};
