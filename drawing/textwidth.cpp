// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/textwidth.h"

#include "spec/codepage.h"

#include <QChar>

#include <cstdint>

namespace {

#include "drawing/advancetable.inc"

// The element font's em is 420 canvas units. Qt's font engine keeps an
// advance in 1/64 units, cut down (not rounded) to the unit below.
constexpr std::uint32_t kEmUnits = 420;
constexpr std::uint32_t kSubunits = 64;

std::uint16_t fontAdvance(char16_t unit)
{
    const int page = kPageOf[unit >> 8];
    return page == 0 ? kUnmapped : kPages[page - 1][unit & 0xFF];
}

constexpr std::uint32_t toSubunits(std::uint32_t fontUnits)
{
    return fontUnits * kEmUnits * kSubunits / kUnitsPerEm;
}

std::uint32_t advance(char16_t unit)
{
    if (isShownAsSpace(unit))
        return toSubunits(fontAdvance(u' '));
    if (CodePage::byteOf(unit) == CodePage::Dropped)
        return 0; // left out of the drawing
    const std::uint16_t own = QChar::isSurrogate(unit) ? kUnmapped : fontAdvance(unit);
    return toSubunits(own != kUnmapped ? own : fontAdvance(u'?'));
}

} // namespace

float elementTextWidth(QStringView text)
{
    std::uint64_t total = 0;
    const char16_t *unit = text.utf16();
    const char16_t *const end = unit + text.size();
    while (unit != end) {
        const char16_t u = *unit++;
        if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit))
            ++unit; // one character, one '?'
        total += advance(u);
    }
    return float(double(total) / kSubunits);
}
