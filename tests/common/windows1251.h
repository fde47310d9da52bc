// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1251 as its chart shows it, written out by hand: the reference the
// code page is held to, and the way tests build the bytes they expect
// without asking the code under test.
namespace Windows1251 {

// The characters of the bytes 0x80 to 0xFF, sixteen to a line; below 0x80
// the code page is ASCII. The chart leaves 0x98 empty; the program has
// always taken it for U+0098, as ICU does.
inline const QString &upperHalf()
{
    static const QString chart = QString::fromUtf16(u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
                                                    u"ђ‘’“”•–—\u0098™љ›њќћџ"
                                                    u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
                                                    u"°±Ііґµ¶·ё№є»јЅѕї"
                                                    u"АБВГДЕЖЗИЙКЛМНОП"
                                                    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"
                                                    u"абвгдежзийклмноп"
                                                    u"рстуфхцчшщъыьэюя");
    return chart;
}

// The byte of a character, or -1 where the chart has none.
inline int byteOf(char16_t unit)
{
    if (unit < 0x80)
        return unit;
    const qsizetype at = upperHalf().indexOf(QChar(unit));
    return at < 0 ? -1 : int(0x80 + at);
}

// A text of characters the chart has; a character it lacks comes out as
// SUB (0x1A), a byte no expected text holds.
inline QByteArray bytes(QStringView text)
{
    QByteArray out;
    for (const QChar c : text) {
        const int byte = byteOf(c.unicode());
        out += byte < 0 ? '\x1A' : char(byte);
    }
    return out;
}

inline QString text(const QByteArray &bytes)
{
    QString out;
    for (const char b : bytes)
        out += uchar(b) < 0x80 ? QChar(uchar(b)) : upperHalf()[uchar(b) - 0x80];
    return out;
}

} // namespace Windows1251
