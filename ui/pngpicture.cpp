// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pngpicture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QResource>

#include <cstring>

// Loads pictures as QImage, from raw pixels in the resources where they are kept and by decoding
// the PNG otherwise. readPngAt picks the file for the pixel ratio and calls readPng, which tries
// keptPixels first and takes a null image as the sign to decode. A check that fails in keptPixels
// therefore costs time, not the picture.
QImage keptPixels(const QString &path)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (!path.startsWith(QLatin1String(":/icons/")) || !path.endsWith(QLatin1String(".png")))
        return QImage();
    const QResource kept(QStringLiteral(":/raw/") + QFileInfo(path).completeBaseName()
                         + QStringLiteral(".argb32"));
    constexpr qint64 Header = 3 * sizeof(quint32);
    // Compressed data could not be read in place as pixels.
    if (!kept.isValid() || kept.compressionAlgorithm() != QResource::NoCompression
        || kept.size() < Header)
        return QImage();
    quint32 header[3];
    std::memcpy(header, kept.data(), sizeof header);
    const auto [width, height, alpha] = header;
    // The size must match exactly: 32 by 32 pixels need 12 + 4096 = 4108 bytes, so no read below
    // can pass the end.
    if (width == 0 || height == 0 || width > 4096 || height > 4096
        || kept.size() != Header + qint64(width) * height * 4)
        return QImage();
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const uchar *pixels = kept.data() + Header;
    // Read where they lie, in the program's own unchanging data, when that
    // suits a pixel's alignment: a change to the picture copies it first.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, int(width), int(height), int(width) * 4, format);
    QImage picture(int(width), int(height), format);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), pixels + qint64(y) * width * 4, width * 4);
    return picture;
#else
    Q_UNUSED(path);
    return QImage();
#endif
}

QImage readPng(const QString &path)
{
    if (QImage kept = keptPixels(path); !kept.isNull())
        return kept;
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage readPngAt(const QString &path, QSize logical, qreal pixelRatio)
{
    QString file = path;
    if (pixelRatio > 1 && file.endsWith(QLatin1String(".png")))
        file.insert(file.size() - 4, QLatin1String("@2x"));
    QImage picture = readPng(file);
    // 16 by 16 at a ratio of 1.5 asks for 24 by 24 pixels, so a 32 by 32 file is scaled down.
    const QSize pixels(qRound(logical.width() * pixelRatio), qRound(logical.height() * pixelRatio));
    if (!picture.isNull() && picture.size() != pixels)
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With the ratio set, those 24 pixels are painted 16 wide again.
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}
