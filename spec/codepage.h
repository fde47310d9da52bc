// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1251, the code page of the input data file and of the drawing,
// built in: every platform reads and writes the same bytes, whether or not
// its Qt has a converter for the code page.
//
// The table is the one the program has always used (ICU's): 0x98, which
// the code page leaves unassigned, stands for U+0098 both ways, and the
// invisible format characters ICU passes over (zero-width space, direction
// marks, variation selectors, the byte order mark and the like) have no
// byte and are left out of a drawing.
namespace CodePage {

// What byteOf() gives for a unit without a byte.
inline constexpr int Lacks = -1;   // not in the code page; every surrogate too
inline constexpr int Dropped = -2; // an invisible format character

// The rest of the code page, for byteOf().
int byteOfOther(char16_t unit);

// The byte (0 to 255) of one UTF-16 code unit, or Lacks or Dropped. ASCII
// and the Russian alphabet but Ё and ё, which come in the order of the code
// page, are most of what the program writes: they are answered inline.
inline int byteOf(char16_t unit)
{
    if (unit < 0x80)
        return unit;
    if (unit >= 0x0410 && unit <= 0x044F)
        return 0xC0 + (unit - 0x0410);
    return byteOfOther(unit);
}

// Every byte stands for one character.
char16_t unitOf(char byte);
QString decode(QByteArrayView bytes);

// The bytes of a text of which every unit has one; none when a unit has not
// (a dropped one included: a file keeps exactly what was typed, or nothing).
std::optional<QByteArray> encode(QStringView text);

} // namespace CodePage
