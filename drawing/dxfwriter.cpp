#include "drawing/dxfwriter.h"

#include "drawing/dxffixedpart.h"
#include "io/savefile.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

constexpr int kCodeWidth = 3;
constexpr int kIntegerWidth = 6;
constexpr std::size_t kRealRoom = 48; // a float in fixed form: at most 39 digits, a sign and ".0"
constexpr unsigned kFirstHandle = 0x1DE;
// Large enough that the device sees few, big writes; small enough to stay in cache.
constexpr std::size_t kChunkSize = 256 * 1024;

bool isIntegerCode(int code)
{
    return (code >= 60 && code <= 79) || (code >= 170 && code <= 178);
}

// Coordinates are floats on the canvas. They are written as the shortest
// fixed-point text that reads back as the same float: whole values give
// "1500.0", a centred text keeps its fraction exactly instead of moving by
// up to half a unit, and no value, however large, takes an exponent.
char *writeReal(char *out, float value)
{
    // Below 2^24 every whole float is exact and is its own shortest form; the
    // integer path gives the same digits several times faster.
    if (std::abs(value) < 16777216.0f && value == float(std::int32_t(value))) {
        out = std::to_chars(out, out + kRealRoom, std::int32_t(value)).ptr; // a negated zero gives "0"
    } else {
        char *end = std::to_chars(out, out + kRealRoom - 2, value, std::chars_format::fixed).ptr;
        if (std::find(out, end, '.') != end)
            return end;
        out = end; // whole, and too large for the integer path
    }
    *out++ = '.';
    *out++ = '0';
    return out;
}

// The Windows-1251 byte of every UTF-16 unit, asked of the encoder once
// (a few milliseconds) so that a caption costs a table look-up per character.
// A character the code page lacks becomes "?"; a control character becomes a
// space, so that a line break can never split a caption's group; 0 marks the
// invisible format characters that the encoder leaves out.
const std::array<char, 0x10000> &windows1251()
{
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> bytes;
        bytes.fill('?'); // surrogates: a character beyond the BMP is one "?"
        QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
        constexpr char kUnmapped = '\x1A'; // what the encoder puts for a character it lacks
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const QChar unit{char16_t(u)};
            char encoded[8];
            const char *end = encoder.appendToBuffer(encoded, QStringView(&unit, 1));
            if (u < 0x20 || u == 0x7F)
                bytes[u] = ' ';
            else if (end == encoded)
                bytes[u] = 0;
            else
                bytes[u] = encoded[0] == kUnmapped ? '?' : encoded[0];
        }
        return bytes;
    }();
    return table;
}

// Collects groups in a chunk that goes to the device whenever it fills.
class GroupWriter
{
public:
    explicit GroupWriter(QIODevice &device)
        : m_device(device)
        , m_codePage(windows1251())
        , m_chunk(kChunkSize)
    {
    }

    // The value as it is; an integer group's value right-aligned in six.
    void group(int code, std::string_view value)
    {
        char *out = codeLine(code, std::max(value.size(), std::size_t(kIntegerWidth)));
        if (isIntegerCode(code))
            out = std::fill_n(out, std::max(kIntegerWidth - int(value.size()), 0), ' ');
        endLine(std::copy(value.begin(), value.end(), out));
    }

    void integer(int code, long long value)
    {
        char digits[24];
        group(code, {digits, std::size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)});
    }

    void real(int code, float value) { endLine(writeReal(codeLine(code, kRealRoom), value)); }

    void handle(unsigned long long value)
    {
        char *out = codeLine(5, 16);
        char digits[16];
        char *first = std::end(digits);
        do {
            *--first = "0123456789ABCDEF"[value % 16];
            value /= 16;
        } while (value != 0);
        endLine(std::copy(first, std::end(digits), out));
    }

    // A caption in Windows-1251, one byte for each character.
    void text(int code, const QString &caption)
    {
        char *out = codeLine(code, std::size_t(caption.size()));
        const QChar *unit = caption.constData();
        const QChar *const end = unit + caption.size();
        while (unit != end) {
            const QChar u = *unit++;
            if (u.isHighSurrogate() && unit != end && unit->isLowSurrogate())
                ++unit;
            if (const char byte = m_codePage[u.unicode()])
                *out++ = byte;
        }
        endLine(out);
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
    const std::array<char, 0x10000> &m_codePage;
    std::vector<char> m_chunk;
    std::size_t m_used = 0;
    bool m_ok = true;
};

} // namespace

bool hasFiniteCoordinates(const FormDXF &canvas)
{
    const auto finite = [](float value) { return std::isfinite(value); };
    return std::all_of(canvas.Text1().begin(), canvas.Text1().end(),
                       [&](const TextElement &t) { return finite(t.Left) && finite(t.Top); })
           && std::all_of(canvas.Line1().begin(), canvas.Line1().end(), [&](const LineElement &l) {
                  return finite(l.X1) && finite(l.Y1) && finite(l.X2) && finite(l.Y2);
              });
}

bool writeDxf(const FormDXF &canvas, QIODevice &device)
{
    if (!hasFiniteCoordinates(canvas))
        return false;

    GroupWriter out(device);
    for (const DxfGroup &group : dxfFixedPart())
        out.group(group.code, group.value);

    // Handles simply keep counting past the fixed $HANDSEED in a drawing of
    // more than 250 entities; the sheet has at most 116.
    unsigned long long handle = kFirstHandle;
    // The baseline lies 300 below the text's top edge; Y turns upward.
    for (const TextElement &text : canvas.Text1()) {
        out.group(0, "TEXT");
        out.handle(handle++);
        out.group(8, "0");
        out.real(10, text.Left);
        out.real(20, -(text.Top + 300.0f));
        out.group(30, "0.0");
        out.group(40, "300.0");
        out.text(1, text.Caption());
        if (!out.ok())
            return false;
    }
    for (const LineElement &line : canvas.Line1()) {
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
            return false;
    }
    out.group(0, "ENDSEC");
    out.group(0, "EOF");
    return out.finish();
}

QString writeDxfFile(const FormDXF &canvas, const QString &path)
{
    if (!hasFiniteCoordinates(canvas))
        return QStringLiteral("В чертеже есть координата, которая не является числом. "
                              "Файл не записан.");
    const Result<> saved = saveReplacing(path, [&canvas](QIODevice &file) { return writeDxf(canvas, file); });
    return saved ? QString() : saved.failure().reason;
}
