// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/elements.h"
#include "io/savefile.h"
#include "spec/result.h"

#include <QList>
#include <QString>

#include <array>

class QIODevice;

// Release 12 ASCII DXF in Windows-1251 with CR LF line ends: the fixed
// header, tables and blocks (with the drawing's own extents and active
// view), then one TEXT per text, in the style UNICODE, and one LINE per
// line, handles counting up from 1DE.
//
// Every value goes into the file in a form that a reader takes back as it
// is; a value that has none (a coordinate that is not a finite number, a
// width factor that is not a positive one, a colour outside the DXF colour
// table, a caption holding a character beyond U+FFFF) is refused with its
// reason, and then nothing at all is written.
Result<> writeDxf(const QList<TextElement> &texts, const QList<LineElement> &lines, QIODevice &device);

// A drawing's own sheet in place of the fixed part's: its limits ($LIMMIN,
// $LIMMAX, drawing units) and its paper ($PLIMMIN at 0,0, $PLIMMAX the
// paper's width and height in millimetres), which a reader prints on; after
// $PLIMMAX, the scale and the origin on the paper.
//
// The drawing's own layers, when it names them, follow the layer "0" in the
// LAYER table, and an element whose Layer is N goes on the N-th of them.
struct DxfLayer
{
    QString name;
    qint32 colour = 7;
};
struct DxfSheet
{
    double limitsMinX = 0, limitsMinY = 0, limitsMaxX = 0, limitsMaxY = 0;
    double paperWidth = 0, paperHeight = 0;
    // The paper's millimetres per drawing unit ($PSVPSCALE) and where on the
    // paper the drawing's origin stands ($PINSBASE), in millimetres.
    double paperScale = 1;
    double originX = 0, originY = 0;
    QList<DxfLayer> layers{};
};
Result<> writeDxf(const QList<TextElement> &texts, const QList<LineElement> &lines,
                  QIODevice &device, const DxfSheet &sheet);

// The box around every line and every text, as $EXTMIN and $EXTMAX give it,
// Y up: minimum x, minimum y, maximum x, maximum y.
std::array<double, 4> dxfExtents(const QList<TextElement> &texts, const QList<LineElement> &lines);

// Writes through a temporary file that replaces `path` only once all of it
// is written, so a failure leaves an existing drawing as it was.
Result<Saved> writeDxfFile(const QList<TextElement> &texts, const QList<LineElement> &lines,
                           const QString &path);

// The bytes of a caption's group 1 value: Windows-1251, with the two signs
// that a CAD reader takes for codes written so that it shows them as they
// are: "^" as "^ " (in caret notation "^J" is a line feed, "^ " the caret
// itself), and a "%" that another "%" follows as "%%%", the literal percent
// sign ("%%" starts a code: %%d is the degree sign, %%u underlines). A "%"
// that no "%" follows needs nothing, so "5%" stays as it is.
//
// A character that the code page lacks is written as the reader's escape
// \U+XXXX (four upper-case hexadecimal digits), and so is a backslash that
// a reader would otherwise take for the start of such a code ("\U+" or
// "\M+", in either case). A control character becomes a space, so that no
// caption can break its line; an invisible format character that the code
// page passes over (zero-width space, direction marks) is left out. The
// caption must hold no surrogate (writeDxf refuses one).
QByteArray dxfCaption(QStringView caption);
