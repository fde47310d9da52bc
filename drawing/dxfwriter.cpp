// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/dxfwriter.h"

#include "drawing/dxffixedpart.h"
#include "io/savefile.h"
#include "spec/codepage.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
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

// A text's baseline lies its height below its top edge, with Y turned upward.
float textBaseline(const TextElement &text) { return -(text.Top + text.Height); }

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

// The most bytes one UTF-16 unit of a caption can take: "\U+XXXX".
constexpr std::size_t kUnitRoom = 7;

char *writeUnicodeEscape(char *out, char16_t unit)
{
    out = std::copy_n("\\U+", 3, out);
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = "0123456789ABCDEF"[(unit >> shift) & 0xF];
    return out;
}

// Would a reader take the backslash at `at` for the start of a code of its
// own (\U+XXXX, or the multibyte \M+NXXXX)?
bool startsReadersCode(QStringView caption, qsizetype at)
{
    if (at + 2 >= caption.size() || caption[at + 2] != u'+')
        return false;
    const char16_t letter = caption[at + 1].unicode();
    return letter == u'U' || letter == u'u' || letter == u'M' || letter == u'm';
}

// A caption's bytes, at most kUnitRoom for each UTF-16 unit (see
// dxfCaption). Every unit is a character of the Basic Multilingual Plane:
// refusal() lets no surrogate through.
char *writeCaption(char *out, QStringView caption)
{
    bool afterPercent = false; // the byte just written is a caption's "%"
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const char16_t u = caption[i].unicode();
        const int byte = isShownAsSpace(u) ? ' ' : CodePage::byteOf(u);
        if (byte == CodePage::Dropped)
            continue;
        if (byte == CodePage::Lacks || (u == u'\\' && startsReadersCode(caption, i))) {
            out = writeUnicodeEscape(out, u);
            afterPercent = false;
            continue;
        }
        // A "%" turns out to be followed by another: it becomes "%%%".
        if (byte == '%' && afterPercent)
            out = std::fill_n(out, 2, '%');
        afterPercent = byte == '%';
        *out++ = char(byte);
        if (byte == '^')
            *out++ = ' ';
    }
    return out;
}

// The first unit of a caption that no \U+XXXX can carry: half of a pair of
// surrogates (a character beyond U+FFFF), or a lone one.
std::optional<char32_t> firstBeyondTheBasicPlane(QStringView caption)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < caption.size() && caption[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, caption[i + 1]);
        return c.unicode();
    }
    return std::nullopt;
}

std::optional<QString> refusal(const QList<TextElement> &texts, const QList<LineElement> &lines)
{
    for (const TextElement &text : texts) {
        if (!(std::isfinite(text.Height) && text.Height > 0))
            return QStringLiteral("Высота текста «%1» (%2) не является положительным числом.")
                .arg(text.Caption())
                .arg(double(text.Height));
        if (!hasFinitePosition(text))
            return QStringLiteral("Положение текста «%1» не является числом.").arg(text.Caption());
        if (!hasPositiveWidthFactor(text))
            return QStringLiteral("Коэффициент ширины текста «%1» (%2) не является положительным числом.")
                .arg(text.Caption())
                .arg(double(text.WidthFactor));
        if (const std::optional<char32_t> beyond = firstBeyondTheBasicPlane(text.Caption())) {
            const QString code = QString::number(*beyond, 16).toUpper();
            if (*beyond <= 0xFFFF)
                return QStringLiteral("В тексте «%1» есть половина суррогатной пары (U+%2), а не "
                                      "знак: такой текст нельзя записать в чертёж DXF.")
                    .arg(text.Caption(), code);
            return QStringLiteral("Знак U+%1 в тексте «%2» нельзя записать в чертёж DXF: "
                                  "в нём есть место только для знаков от U+0000 до U+FFFF.")
                .arg(code, text.Caption());
        }
    }
    for (const LineElement &line : lines) {
        if (!hasFinitePosition(line))
            return QStringLiteral("В чертеже есть координата линии, которая не является числом.");
        if (line.BorderColor < kLowestColor || line.BorderColor > kHighestColor)
            return QStringLiteral("Цвет линии %1 не входит в таблицу цветов DXF (от %2 до %3).")
                .arg(line.BorderColor)
                .arg(kLowestColor)
                .arg(kHighestColor);
    }
    return std::nullopt;
}

// The nearest float on the outer side of a bound, so that rounding never
// cuts an entity off; a bound beyond the floats stops at the largest.
float floatAtOrBelow(double value)
{
    const float nearest = float(std::max(value, -double(std::numeric_limits<float>::max())));
    return double(nearest) > value ? std::nextafter(nearest, -std::numeric_limits<float>::infinity())
                                   : nearest;
}

float floatAtOrAbove(double value) { return -floatAtOrBelow(-value); }

// The values the fixed part takes from the drawing, in DxfComputed's order.
using ComputedValues = std::array<float, 9>;

// The box around every line and every text (a text from its insertion point
// over its fitted width and its height, as the writer places it), and the
// active view on it: its centre, its height with 5 % to spare and the
// aspect that gives the width as much. An empty drawing is a point at 0, 0;
// a box without height or width is shown as a square.
ComputedValues computedValues(const QList<TextElement> &texts, const QList<LineElement> &lines)
{
    constexpr double kHuge = std::numeric_limits<double>::infinity();
    double minX = kHuge, minY = kHuge, maxX = -kHuge, maxY = -kHuge;
    const auto take = [&](double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const TextElement &text : texts) {
        const double baseline = textBaseline(text);
        take(text.Left, baseline);
        take(double(text.Left) + double(text.fittedWidth()), baseline + double(text.Height));
    }
    for (const LineElement &line : lines) {
        take(line.X1, -double(line.Y1));
        take(line.X2, -double(line.Y2));
    }
    if (texts.isEmpty() && lines.isEmpty())
        minX = minY = maxX = maxY = 0;

    ComputedValues values{};
    const auto at = [&values](DxfComputed which) -> float & { return values[std::size_t(which)]; };
    at(DxfComputed::ExtentsMinX) = floatAtOrBelow(minX);
    at(DxfComputed::ExtentsMinY) = floatAtOrBelow(minY);
    at(DxfComputed::ExtentsMaxX) = floatAtOrAbove(maxX);
    at(DxfComputed::ExtentsMaxY) = floatAtOrAbove(maxY);
    at(DxfComputed::ViewCentreX) = float(minX / 2 + maxX / 2);
    at(DxfComputed::ViewCentreY) = float(minY / 2 + maxY / 2);
    double width = maxX - minX, height = maxY - minY;
    if (!(width > 0) && !(height > 0))
        width = height = 1;
    else if (!(width > 0))
        width = height;
    else if (!(height > 0))
        height = width;
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kSmallest = std::numeric_limits<float>::min();
    at(DxfComputed::ViewHeight) = float(std::clamp(height * 1.05, kSmallest, kLargest));
    at(DxfComputed::ViewAspect) = float(std::clamp(width / height, kSmallest, kLargest));
    return values;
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
        endLine(writeCaption(codeLine(code, kUnitRoom * std::size_t(caption.size())), caption));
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
    QByteArray bytes(qsizetype(kUnitRoom) * caption.size(), Qt::Uninitialized);
    bytes.truncate(writeCaption(bytes.data(), caption) - bytes.data());
    return bytes;
}

namespace {
Result<> writeDxfOn(const QList<TextElement> &texts, const QList<LineElement> &lines,
                    QIODevice &device, const std::optional<DxfSheet> &sheet);
} // namespace

std::array<double, 4> dxfExtents(const QList<TextElement> &texts, const QList<LineElement> &lines)
{
    const ComputedValues computed = computedValues(texts, lines);
    return {computed[std::size_t(DxfComputed::ExtentsMinX)],
            computed[std::size_t(DxfComputed::ExtentsMinY)],
            computed[std::size_t(DxfComputed::ExtentsMaxX)],
            computed[std::size_t(DxfComputed::ExtentsMaxY)]};
}

Result<> writeDxf(const QList<TextElement> &texts, const QList<LineElement> &lines, QIODevice &device)
{
    return writeDxfOn(texts, lines, device, std::nullopt);
}

Result<> writeDxf(const QList<TextElement> &texts, const QList<LineElement> &lines,
                  QIODevice &device, const DxfSheet &sheet)
{
    return writeDxfOn(texts, lines, device, sheet);
}

namespace {
Result<> writeDxfOn(const QList<TextElement> &texts, const QList<LineElement> &lines,
                    QIODevice &device, const std::optional<DxfSheet> &sheet)
{
    if (const std::optional<QString> reason = refusal(texts, lines))
        return Failure{QString(), *reason};
    const qsizetype ownLayers = sheet ? sheet->layers.size() : 0;
    const auto layerOutside = [ownLayers](qint32 layer) { return layer < 0 || layer > ownLayers; };
    for (const TextElement &text : texts) {
        if (layerOutside(text.Layer))
            return Failure{
                QString(),
                QStringLiteral("Слоя %1 текста «%2» нет в чертеже.").arg(text.Layer).arg(text.Caption())};
    }
    for (const LineElement &line : lines) {
        if (layerOutside(line.Layer))
            return Failure{QString(), QStringLiteral("Слоя %1 линии нет в чертеже.").arg(line.Layer)};
    }
    const ComputedValues computed = computedValues(texts, lines);
    GroupWriter out(device);
    const auto layer = [&](qint32 index) {
        if (index == 0)
            out.group(8, "0");
        else
            out.text(8, sheet->layers[index - 1].name);
    };
    // A reader gives new entities handles from $HANDSEED on: past the last
    // of ours, in a drawing of more than 250 entities (the sheet has at most 116).
    const unsigned long long nextHandle = kFirstHandle + std::size_t(texts.size())
                                          + std::size_t(lines.size());
    // The sheet's limits, when the drawing has its own, in place of the fixed part's.
    std::string_view variable;
    const auto ownLimit = [&](int code) -> std::optional<double> {
        if (!sheet || (code != 10 && code != 20))
            return std::nullopt;
        const bool x = code == 10;
        if (variable == "$LIMMIN")
            return x ? sheet->limitsMinX : sheet->limitsMinY;
        if (variable == "$LIMMAX")
            return x ? sheet->limitsMaxX : sheet->limitsMaxY;
        if (variable == "$PLIMMIN")
            return 0.0;
        if (variable == "$PLIMMAX")
            return x ? sheet->paperWidth : sheet->paperHeight;
        return std::nullopt;
    };
    // The LAYER table: where its count and its end are, for the drawing's own layers.
    bool inLayerTable = false;
    std::string_view previous;
    for (const DxfGroup &group : dxfFixedPart()) {
        if (group.code == 9)
            variable = group.value;
        if (ownLayers > 0 && group.code == 2 && previous == "TABLE")
            inLayerTable = group.value && std::string_view(group.value) == "LAYER";
        if (group.code == 0)
            previous = group.value ? group.value : "";
        if (inLayerTable && group.code == 70 && previous == "TABLE") {
            out.integer(70, int(1 + ownLayers));
            continue;
        }
        if (inLayerTable && group.code == 0 && previous == "ENDTAB") {
            for (const DxfLayer &own : sheet->layers) {
                out.group(0, "LAYER");
                out.text(2, own.name);
                out.group(70, "0");
                out.integer(62, own.colour);
                out.group(6, "CONTINUOUS");
            }
            inLayerTable = false;
        }
        if (const std::optional<double> limit = ownLimit(group.code)) {
            out.real(group.code, float(*limit));
        } else if (group.computed == DxfComputed::None) {
            out.group(group.code, group.value);
        } else if (group.computed == DxfComputed::HandleSeed) {
            const std::string_view seed(group.value);
            unsigned long long fixedSeed = 0;
            std::from_chars(seed.data(), seed.data() + seed.size(), fixedSeed, 16);
            out.handle(std::max(nextHandle, fixedSeed));
        } else {
            out.real(group.code, computed[std::size_t(group.computed)]);
        }
        if (sheet && variable == "$PLIMMAX" && group.code == 20) {
            out.group(9, "$PINSBASE");
            out.real(10, float(sheet->originX));
            out.real(20, float(sheet->originY));
            out.group(30, "0.0");
            out.group(9, "$PSVPSCALE");
            out.real(40, float(sheet->paperScale));
        }
    }

    unsigned long long handle = kFirstHandle;
    for (const TextElement &text : texts) {
        out.group(0, "TEXT");
        out.handle(handle++);
        layer(text.Layer);
        out.real(10, text.Left);
        out.real(20, textBaseline(text));
        out.group(30, "0.0");
        if (text.Height == DefaultTextHeight)
            out.group(40, "300.0");
        else
            out.real(40, text.Height);
        if (text.WidthFactor != 1)
            out.real(41, text.WidthFactor);
        out.text(1, text.Caption());
        out.group(7, "UNICODE");
        if (!out.ok())
            return deviceFailure(device);
    }
    for (const LineElement &line : lines) {
        out.group(0, "LINE");
        out.handle(handle++);
        layer(line.Layer);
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
} // namespace

Result<Saved> writeDxfFile(const QList<TextElement> &texts, const QList<LineElement> &lines,
                           const QString &path)
{
    // Refused before the file is touched, so that an old drawing stays.
    if (const std::optional<QString> reason = refusal(texts, lines))
        return Failure{path, *reason};
    return saveReplacing(path, [&](QIODevice &file) { return writeDxf(texts, lines, file).ok(); });
}
