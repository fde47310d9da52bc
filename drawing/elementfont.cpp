// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's font is QtGui's: it belongs with the painting, so that the
// canvas and the DXF writer need QtCore alone.
#include "drawing/formdxf.h"

#include <QFont>

QFont FormDXF::elementFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(420); // 21 pt of 20 twips each: one pixel is one canvas unit
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    // Design advances unrounded, and no kerning pairs: a text's width is the
    // plain sum of its glyph advances, as the Windows text extent gives it.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}
