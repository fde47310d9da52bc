// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// One of our pictures, ":/icons/NAME.png". Those shown at start have their
// pixels as painted beside them, ":/raw/NAME.argb32" (share/raw-pictures.py),
// taken as they are; the others are read by Qt's own PNG reader alone. A
// reader left to find a file's format asks every image format plugin first,
// and loads them all (with libjpeg) before it reads a thing.
QImage readPng(const QString &path);

// The pixels kept for `path`, ":/icons/NAME.png"; none where there are none,
// or where the machine's words are not little-endian as theirs are.
QImage keptPixels(const QString &path);

// `path` (":/icons/name.png") drawn in `logical` pixels at `pixelRatio`
// device pixels to one: from name@2x.png above a ratio of one, smoothly
// scaled where the file's size is not the one asked for.
QImage readPngAt(const QString &path, QSize logical, qreal pixelRatio);
