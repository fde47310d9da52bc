// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pngpicture.h"

#include <QImageReader>

QImage readPng(const QString &path)
{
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
    const QSize pixels(qRound(logical.width() * pixelRatio), qRound(logical.height() * pixelRatio));
    if (!picture.isNull() && picture.size() != pixels)
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}
