// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// The width of `text` set in the element font, Arial 21 pt at one pixel per
// canvas unit (420 to the em), in canvas units: the plain sum of the glyph
// advances, without kerning, as the Windows text extent gives it.
//
// The advances are Liberation Sans's (Arial's own widths), built into the
// program: no font is loaded, and the same captions give the same drawing on
// every machine. Each advance is cut to 1/64 unit as Qt's font engine cuts
// it, so the widths are those that QFontMetricsF gives for that font.
//
// A character is measured as the drawing shows it: a control character as a
// space, a format character that the code page drops as nothing, and a
// character the font lacks (a pair of surrogates counting as one) as a '?',
// a reader's usual stand-in.
float elementTextWidth(QStringView text);

// A control character would break a caption's line: the drawing has a space
// in its place.
constexpr bool isShownAsSpace(char16_t unit) { return unit < 0x20 || unit == 0x7F; }
