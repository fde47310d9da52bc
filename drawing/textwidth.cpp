#include "drawing/textwidth.h"

#include "drawing/codepage.h"

#include <QChar>

#include <array>
#include <atomic>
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

std::uint32_t subunitsOf(char16_t unit)
{
    const char byte = windows1251Byte(unit);
    if (byte == 0)
        return 0; // dropped by the writer
    if (unit < 0x20 || unit == 0x7F)
        return toSubunits(fontAdvance(u' '));
    const std::uint16_t advance = QChar::isSurrogate(unit) ? kUnmapped : fontAdvance(unit);
    return toSubunits(advance != kUnmapped ? advance : fontAdvance(u'?'));
}

constexpr std::uint32_t widestAdvance()
{
    std::uint32_t widest = 0;
    for (const auto &page : kPages) {
        for (const std::uint16_t advance : page) {
            if (advance != kUnmapped && advance > widest)
                widest = advance;
        }
    }
    return widest;
}
static_assert(1 + toSubunits(widestAdvance()) <= 0xFFFF, "an advance must fit the cache's 16 bits");

// 0 while a unit has not been measured; otherwise 1 + its advance in 1/64 units.
std::array<std::atomic<std::uint16_t>, 0x10000> g_advances;

std::uint32_t advance(char16_t unit)
{
    std::atomic<std::uint16_t> &slot = g_advances[unit];
    std::uint16_t known = slot.load(std::memory_order_relaxed);
    if (known == 0) {
        known = std::uint16_t(1 + subunitsOf(unit));
        slot.store(known, std::memory_order_relaxed);
    }
    return known - 1u;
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
