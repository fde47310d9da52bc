#include "drawing/codepage.h"

#include <QChar>
#include <QStringEncoder>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// 0 while a unit has not been asked; otherwise 0x100 | its byte.
constexpr std::uint16_t kKnown = 0x100;
std::array<std::atomic<std::uint16_t>, 0x10000> g_bytes; // zero-initialised, costs nothing until used

char askEncoder(char16_t unit)
{
    if (unit < 0x20 || unit == 0x7F)
        return ' ';
    if (QChar::isSurrogate(unit))
        return '?';
    // One encoder for the process, made at the first unit that needs it.
    static std::mutex guard;
    const std::lock_guard lock(guard);
    static QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    const QChar character(unit);
    char encoded[8];
    const char *end = encoder.appendToBuffer(encoded, QStringView(&character, 1));
    if (end == encoded)
        return 0;
    constexpr char kUnmapped = '\x1A'; // what the encoder puts for a character it lacks
    return encoded[0] == kUnmapped ? '?' : encoded[0];
}

} // namespace

char windows1251Byte(char16_t unit)
{
    std::atomic<std::uint16_t> &slot = g_bytes[unit];
    std::uint16_t known = slot.load(std::memory_order_relaxed);
    if (known == 0) {
        known = std::uint16_t(kKnown | std::uint8_t(askEncoder(unit)));
        slot.store(known, std::memory_order_relaxed);
    }
    return char(known & 0xFF);
}
