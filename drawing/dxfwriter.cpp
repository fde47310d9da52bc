#include "drawing/dxfwriter.h"

#include "drawing/codepage.h"
#include "drawing/dxffixedpart.h"
#include "io/savefile.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int kCodeWidth = 3;
constexpr int kIntegerWidth = 6;
// The longest shortest fixed form of any finite float is 48 characters, a
// negative denormal's ("-0." and 45 digits; a whole value, which gets ".0",
// needs at most 42): 64 bytes leave room to spare.
constexpr std::size_t kRealRoom = 64;
constexpr std::size_t kHandleRoom = 16; // 64 bits in hexadecimal
constexpr unsigned kFirstHandle = 0x1DE;
constexpr int kLowestColor = 0;    // BYBLOCK
constexpr int kHighestColor = 256; // BYLAYER
// Large enough that the device sees few, big writes; small enough to stay in cache.
constexpr std::size_t kChunkSize = 256 * 1024;

bool isIntegerCode(int code) { return (code >= 60 && code <= 79) || (code >= 170 && code <= 178); }

// Coordinates are floats on the canvas. They are written as the shortest
// fixed-point text that reads back as the same float: whole values give
// "1500.0", a centred text keeps its fraction exactly instead of moving by
// up to half a unit, and no value, however large, takes an exponent.
// Null when the room does not hold it (it always does for a finite float).
char *writeReal(char *const out, char *const end, float value)
{
    // Below 2^24 every whole float is exact and is its own shortest form; the
    // integer path gives the same digits several times faster.
    std::to_chars_result written;
    if (std::abs(value) < 16777216.0f && value == float(std::int32_t(value)))
        written = std::to_chars(out, end, std::int32_t(value)); // a negated zero gives "0"
    else
        written = std::to_chars(out, end, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return nullptr;
    char *last = written.ptr;
    if (std::find(out, last, '.') != last)
        return last;
    if (end - last < 2)
        return nullptr;
    *last++ = '.';
    *last++ = '0';
    return last;
}

// A caption's bytes, at most three for each UTF-16 unit (see dxfCaption).
char *writeCaption(char *out, QStringView caption)
{
    bool afterPercent = false; // the byte just written is a caption's "%"
    const char16_t *unit = caption.utf16();
    const char16_t *const end = unit + caption.size();
    while (unit != end) {
        const char16_t u = *unit++;
        if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit))
            ++unit; // one '?' for the pair
        const char byte = windows1251Byte(u);
        if (byte == 0)
            continue;
        // A "%" turns out to be followed by another: it becomes "%%%".
        if (byte == '%' && afterPercent)
            out = std::fill_n(out, 2, '%');
        afterPercent = byte == '%';
        *out++ = byte;
        if (byte == '^')
            *out++ = ' ';
    }
    return out;
}

std::optional<QString> refusal(const QList<TextElement> &texts, const QList<LineElement> &lines)
{
    const auto finite = [](float value) { return std::isfinite(value); };
    for (const TextElement &text : texts) {
        if (!finite(text.Left) || !finite(text.Top))
            return QStringLiteral("Положение текста «%1» не является числом.").arg(text.Caption());
        if (!finite(text.WidthFactor) || !(text.WidthFactor > 0))
            return QStringLiteral("Коэффициент ширины текста «%1» (%2) не является положительным числом.")
                .arg(text.Caption())
                .arg(double(text.WidthFactor));
    }
    for (const LineElement &line : lines) {
        if (!finite(line.X1) || !finite(line.Y1) || !finite(line.X2) || !finite(line.Y2))
            return QStringLiteral("В чертеже есть координата линии, которая не является числом.");
        if (line.BorderColor < kLowestColor || line.BorderColor > kHighestColor)
            return QStringLiteral("Цвет линии %1 не входит в таблицу цветов DXF (от %2 до %3).")
                .arg(line.BorderColor)
                .arg(kLowestColor)
                .arg(kHighestColor);
    }
    return std::nullopt;
}

// Collects groups in a chunk that goes to the device whenever it fills.
class GroupWriter
{
public:
    explicit GroupWriter(QIODevice &device)
        : m_device(device)
        , m_chunk(kChunkSize)
    {}

    // The value as it is; an integer group's value right-aligned in six.
    void group(int code, std::string_view value)
    {
        char *out = codeLine(code, std::max(value.size(), std::size_t(kIntegerWidth)));
        if (isIntegerCode(code))
            out = std::fill_n(out, std::max(kIntegerWidth - int(value.size()), 0), ' ');
        endLine(std::copy(value.begin(), value.end(), out));
    }

    void integer(int code, int value)
    {
        char digits[16];
        const auto written = std::to_chars(digits, std::end(digits), value);
        group(code, {digits, std::size_t(written.ptr - digits)});
    }

    void real(int code, float value)
    {
        char *out = codeLine(code, kRealRoom);
        char *end = writeReal(out, out + kRealRoom, value);
        Q_ASSERT(end); // refusal() lets no value through that has no room
        endLine(end ? end : out);
    }

    void handle(unsigned long long value)
    {
        char *out = codeLine(5, kHandleRoom);
        char digits[kHandleRoom];
        char *first = std::end(digits);
        do {
            *--first = "0123456789ABCDEF"[value % 16];
            value /= 16;
        } while (value != 0);
        endLine(std::copy(first, std::end(digits), out));
    }

    void text(int code, QStringView caption)
    {
        endLine(writeCaption(codeLine(code, 3 * std::size_t(caption.size())), caption));
    }

    bool ok() const { return m_ok; }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    // Writes the code line and leaves room for a value of `valueRoom` bytes and its line end.
    char *codeLine(int code, std::size_t valueRoom)
    {
        const std::size_t need = kCodeWidth + 2 + valueRoom + 2;
        if (m_used + need > m_chunk.size()) {
            flush();
            if (need > m_chunk.size())
                m_chunk.resize(need);
        }
        char *out = m_chunk.data() + m_used;
        // Codes run from 0 to 999, right-aligned in three characters.
        out[0] = code >= 100 ? char('0' + code / 100) : ' ';
        out[1] = code >= 10 ? char('0' + code / 10 % 10) : ' ';
        out[2] = char('0' + code % 10);
        out[3] = '\r';
        out[4] = '\n';
        return out + 5;
    }

    void endLine(char *out)
    {
        *out++ = '\r';
        *out++ = '\n';
        m_used = std::size_t(out - m_chunk.data());
    }

    void flush()
    {
        if (m_ok && m_used > 0)
            m_ok = writeAll(m_device, m_chunk.data(), qint64(m_used));
        m_used = 0;
    }

    QIODevice &m_device;
    std::vector<char> m_chunk;
    std::size_t m_used = 0;
    bool m_ok = true;
};

Failure deviceFailure(const QIODevice &device) { return Failure{QString(), device.errorString()}; }

} // namespace

QByteArray dxfCaption(QStringView caption)
{
    QByteArray bytes(3 * caption.size(), Qt::Uninitialized);
    bytes.truncate(writeCaption(bytes.data(), caption) - bytes.data());
    return bytes;
}

Result<> writeDxf(const QList<TextElement> &texts, const QList<LineElement> &lines, QIODevice &device)
{
    if (const std::optional<QString> reason = refusal(texts, lines))
        return Failure{QString(), *reason};

    GroupWriter out(device);
    for (const DxfGroup &group : dxfFixedPart())
        out.group(group.code, group.value);

    // Handles simply keep counting past the fixed $HANDSEED in a drawing of
    // more than 250 entities; the sheet has at most 116.
    unsigned long long handle = kFirstHandle;
    // The baseline lies 300 below the text's top edge; Y turns upward.
    for (const TextElement &text : texts) {
        out.group(0, "TEXT");
        out.handle(handle++);
        out.group(8, "0");
        out.real(10, text.Left);
        out.real(20, -(text.Top + 300.0f));
        out.group(30, "0.0");
        out.group(40, "300.0");
        if (text.WidthFactor != 1)
            out.real(41, text.WidthFactor);
        out.text(1, text.Caption());
        if (!out.ok())
            return deviceFailure(device);
    }
    for (const LineElement &line : lines) {
        out.group(0, "LINE");
        out.handle(handle++);
        out.group(8, "0");
        out.integer(62, line.BorderColor);
        out.real(10, line.X1);
        out.real(20, -line.Y1);
        out.group(30, "0.0");
        out.real(11, line.X2);
        out.real(21, -line.Y2);
        out.group(31, "0.0");
        if (!out.ok())
            return deviceFailure(device);
    }
    out.group(0, "ENDSEC");
    out.group(0, "EOF");
    if (!out.finish())
        return deviceFailure(device);
    return {};
}

Result<Saved> writeDxfFile(const QList<TextElement> &texts, const QList<LineElement> &lines,
                           const QString &path)
{
    // Refused before the file is touched, so that an old drawing stays.
    if (const std::optional<QString> reason = refusal(texts, lines))
        return Failure{path, *reason};
    return saveReplacing(path, [&](QIODevice &file) { return writeDxf(texts, lines, file).ok(); });
}
