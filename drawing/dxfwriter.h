#pragma once

#include "drawing/formdxf.h"

#include <QIODevice>
#include <QString>

// Release 12 ASCII DXF in Windows-1251 with CR LF line ends: the fixed
// header, tables and blocks, then one TEXT per element of Text1 and one LINE
// per element of Line1, handles counting up from 1DE.

// False when the device refused a write, or when a coordinate is not a
// finite number (then nothing is written: such a file would not load).
bool writeDxf(const FormDXF &canvas, QIODevice &device);

// Writes through a temporary file that replaces `path` only once all of it
// is written, so a failure leaves an existing drawing as it was. Returns an
// empty string on success, otherwise the description of the failure.
QString writeDxfFile(const FormDXF &canvas, const QString &path);

bool hasFiniteCoordinates(const FormDXF &canvas);
