// SPDX-License-Identifier: GPL-3.0-or-later
// The DXF writer: any canvas gives a well-formed file or a refusal. Well
// formed: CR LF after every line and nowhere else, every group code an
// integer line, every real a plain number (no exponent, no nan or inf),
// every integer an integer, one entity per element, EOF at the end.
//
// Input, repeated: one byte for the kind of element, then a line's four
// coordinates and colour, or a text's position, width factor and caption
// (a length byte and that many UTF-16 units).
#include "fuzzapplication.h"
#include "fuzzcheck.h"

#include "drawing/formdxf.h"

#include <QBuffer>
#include <QList>

#include <cstring>
#include <type_traits>

namespace {

// Takes typed values one after another from the fuzzer's bytes. Running out is no error: the bytes
// that are lacking read as zero, so an element cut short still reaches the canvas.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {}
    bool empty() const { return m_at >= m_size; }
    template<typename T>
    T take()
    {
        T value{};
        // The inner min keeps the unsigned subtraction from wrapping once m_at has passed the end.
        // With 2 bytes left, a float takes those 2 and keeps zeros in the others.
        const size_t n = std::min(sizeof value, m_size - std::min(m_at, m_size));
        std::memcpy(&value, m_data + m_at, n);
        // Moves on by the full size even after a short read, so m_at can end up beyond m_size;
        // empty() therefore compares with >=.
        m_at += sizeof value;
        return value;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A code that is neither real here nor integer in isIntegerCode, such as 0 before an entity's
// name, gets no check on the form of its value.
bool isRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149)
           || (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059);
}

bool isIntegerCode(int code)
{
    return (code >= 60 && code <= 79) || (code >= 90 && code <= 99) || (code >= 170 && code <= 179)
           || (code >= 270 && code <= 289) || (code >= 370 && code <= 389)
           || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1071);
}

bool isInteger(QByteArrayView text, bool allowPadding)
{
    qsizetype at = 0;
    while (allowPadding && at < text.size() && text[at] == ' ')
        ++at;
    if (at < text.size() && text[at] == '-')
        ++at;
    // Refuses an empty text, spaces alone and a lone minus: at least one digit has to follow.
    if (at == text.size())
        return false;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
    }
    return true;
}

// -?digits(.digits)?
bool isPlainReal(QByteArrayView text)
{
    // Splits at the first dot and tests both halves as integers: "-12.5" passes as "-12" and "5".
    // "12." fails for want of a digit after the dot, ".5" for want of one before it, and "1e5"
    // because of its letter. The last test turns down "1.-5", whose second half would pass as an
    // integer.
    const qsizetype dot = text.indexOf('.');
    if (dot < 0)
        return isInteger(text, false);
    return isInteger(text.first(dot), false) && dot + 1 < text.size()
           && isInteger(text.sliced(dot + 1), false) && text[dot + 1] != '-';
}

void checkWellFormed(const QByteArray &bytes, const FormDXF &canvas)
{
    FUZZ_CHECK(bytes.endsWith("\r\n"), "the file does not end with CR LF");
    QList<QByteArrayView> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", at);
        FUZZ_CHECK(end >= 0, "a last line without CR LF");
        // The views point into `bytes`, which must stay unchanged while `lines` is in use.
        const QByteArrayView line = QByteArrayView(bytes).sliced(at, end - at);
        // The search stops only at a CR LF pair, so a CR or LF standing alone is still inside the
        // line and is caught here.
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'), "a CR or LF inside line %d",
                   int(lines.size()) + 1);
        lines << line;
        at = end + 2;
    }
    // The loop below reads lines[i + 1] for each code, so an even number of lines has to be
    // established first.
    FUZZ_CHECK(lines.size() % 2 == 0, "%d lines: not code and value pairs", int(lines.size()));
    int texts = 0;
    int lineEntities = 0;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        FUZZ_CHECK(isInteger(lines[i], true), "line %d is no group code: \"%.*s\"", int(i) + 1,
                   int(lines[i].size()), lines[i].data());
        const int code = QByteArrayView(lines[i]).trimmed().toInt();
        const QByteArrayView value = lines[i + 1];
        if (isRealCode(code))
            FUZZ_CHECK(isPlainReal(value.trimmed()), "group %d has no plain real: \"%.*s\"", code,
                       int(value.size()), value.data());
        if (isIntegerCode(code))
            FUZZ_CHECK(isInteger(value, true), "group %d has no integer: \"%.*s\"", code,
                       int(value.size()), value.data());
        // Counted only under code 0, so that a caption that happens to read "TEXT" under another
        // code is not taken for an entity.
        if (code == 0 && value == "TEXT")
            ++texts;
        if (code == 0 && value == "LINE")
            ++lineEntities;
    }
    FUZZ_CHECK(lines.size() >= 2 && lines.last() == "EOF", "the file does not end with EOF");
    FUZZ_CHECK(texts == canvas.Text1().size(), "%d TEXT entities for %d texts", texts,
               int(canvas.Text1().size()));
    FUZZ_CHECK(lineEntities == canvas.Line1().size(), "%d LINE entities for %d lines", lineEntities,
               int(canvas.Line1().size()));
}

// Accepts an outcome that is a plain bool or one that carries a failure. Being a template, it
// compiles only the branch that fits, so failure() is never asked of a bool.
template<typename Outcome>
bool written(const Outcome &outcome)
{
    if constexpr (std::is_same_v<Outcome, bool>)
        return outcome;
    else {
        if (!outcome)
            FUZZ_CHECK(!outcome.failure().reason.isEmpty(), "a refusal without a reason");
        return bool(outcome);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Texts are measured as the program measures them.
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input(data, size);
    FormDXF canvas;
    // At most 64 elements, which bounds the work done for a long input.
    while (!input.empty() && canvas.Line1().size() + canvas.Text1().size() < 64) {
        const uint8_t kind = input.take<uint8_t>();
        if (kind & 1) {
            // Declarators are evaluated from left to right, so the coordinates follow the order of
            // the bytes. As several arguments of one call, their order would be unspecified.
            const float x1 = input.take<float>(), y1 = input.take<float>();
            const float x2 = input.take<float>(), y2 = input.take<float>();
            canvas.AddLine(x1, y1, x2, y2, input.take<qint32>());
        } else {
            const float left = input.take<float>(), top = input.take<float>();
            // Read even when the kind leaves it unused, so that every text has the same layout in
            // the input.
            const float widthFactor = input.take<float>();
            const uint8_t length = input.take<uint8_t>();
            QString caption;
            // The length is only an upper limit: 200 with 6 bytes left gives 3 units. The units
            // are arbitrary, so lone surrogates and line ends occur too.
            for (int i = 0; i < length && !input.empty(); ++i)
                caption += QChar(input.take<char16_t>());
            canvas.AddText(left, top, caption);
            // Kind 2 sets any float at all, a NaN or a negative one included; kind 0 keeps the
            // factor the text got from AddText.
            if (kind & 2)
                canvas.lastText().WidthFactor = widthFactor;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A refusal ends the run without a look at the bytes, since only a file reported as written
    // has to be well formed.
    if (written(writeDxf(canvas, buffer)))
        checkWellFormed(bytes, canvas);
    return 0;
}
