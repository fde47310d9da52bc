// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/jsonread.h"

#include <QSet>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Deeper than any file of ours; a file nested further is no file of ours,
// and a reader that recursed without a bound would run out of stack.
constexpr int kMaxDepth = 64;

// One pass over the bytes by the grammar, before Qt's reader takes them.
class Strict
{
public:
    // Keeps a pointer into `bytes` without copying them, so they must outlive this object.
    explicit Strict(const QByteArray &bytes)
        : m_text(bytes.constData())
        , m_size(bytes.size())
    {}

    // Whether the fault is a member's, «<path>: …», rather than the bytes'.
    bool memberFault() const { return m_memberFault; }

    // Empty when the bytes are one JSON value and nothing else.
    QString check()
    {
        // A byte order mark, which an editor may put before the text, as Qt's reader takes it.
        if (m_size >= 3 && std::memcmp(m_text, "\xEF\xBB\xBF", 3) == 0)
            m_at = 3;
        blanks();
        if (!value(u""_s, 0))
            return m_fault;
        blanks();
        // A second value or stray text is refused here: for "{} x" m_at stops at 3 and the message
        // names byte 4.
        if (m_at != m_size)
            return syntax();
        return QString();
    }

private:
    // m_at counts from 0 and the message from 1. A byte order mark counts among the bytes.
    QString syntax() { return u"ошибка в записи JSON около байта %1"_s.arg(m_at + 1); }
    // Gives false so that a caller can record the fault and leave in one statement; callers pass
    // that false up without another fail(), which would overwrite the reason.
    bool fail(const QString &fault)
    {
        m_fault = fault;
        return false;
    }
    bool failSyntax() { return fail(syntax()); }

    // '\0' stands for the end, but a NUL byte in the text gives the same, so code that must tell
    // them apart compares m_at with m_size.
    char peek() const { return m_at < m_size ? m_text[m_at] : '\0'; }
    bool take(char c)
    {
        if (peek() != c || m_at >= m_size)
            return false;
        ++m_at;
        return true;
    }
    void blanks()
    {
        while (m_at < m_size
               && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n'
                   || m_text[m_at] == '\r'))
            ++m_at;
    }
    // Stops at the first byte that differs, so "trux" on its own is refused at byte 4.
    bool word(const char *literal)
    {
        for (const char *c = literal; *c; ++c) {
            if (!take(*c))
                return failSyntax();
        }
        return true;
    }

    bool value(const QString &where, int depth)
    {
        // The outermost value has depth 0 and each object or array adds one: a value at depth 64
        // still passes, one at 65 is refused. Checked before going down, so the recursion stays
        // bounded.
        if (depth > kMaxDepth)
            return fail(
                u"ошибка в записи JSON около байта %1: вложено глубже %2 уровней"_s.arg(m_at + 1).arg(
                    kMaxDepth));
        switch (peek()) {
        case '{': return object(where, depth);
        case '[': return array(where, depth);
        case '"': return string(nullptr);
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        // Whatever starts no other value lands here, the end of the bytes too; number() refuses it
        // for want of a digit.
        default: return number();
        }
    }

    bool object(const QString &where, int depth)
    {
        ++m_at;
        blanks();
        // The empty object is taken before the loop, so that inside it a comma must be followed by
        // another name: {"a":1,} is refused at the brace.
        if (take('}'))
            return true;
        // One set for each object, so nested objects may use the same name as the outer one.
        QSet<QString> keys;
        for (;;) {
            blanks();
            QString key;
            if (peek() != '"')
                return failSyntax();
            if (!string(&key))
                return false;
            const QString here = where.isEmpty() ? u"\"%1\""_s.arg(key)
                                                 : u"%1.\"%2\""_s.arg(where, key);
            if (keys.contains(key)) {
                // Tells strictDocument() that the fault already starts with the member's path, so
                // it puts no `what` before it.
                m_memberFault = true;
                return fail(here + u": поле повторяется"_s);
            }
            keys.insert(key);
            blanks();
            if (!take(':'))
                return failSyntax();
            blanks();
            if (!value(here, depth + 1))
                return false;
            blanks();
            if (take('}'))
                return true;
            if (!take(','))
                return failSyntax();
        }
    }

    bool array(const QString &where, int depth)
    {
        ++m_at;
        blanks();
        if (take(']'))
            return true;
        for (int index = 0;; ++index) {
            blanks();
            // Adds the index from 0 to the path: a member "b" in the first element of "a" is named
            // "a"[0]."b".
            if (!value(where + u"[%1]"_s.arg(index), depth + 1))
                return false;
            blanks();
            if (take(']'))
                return true;
            if (!take(','))
                return failSyntax();
        }
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A string, its text into `text` when given (a member's name, compared
    // with the others as its characters, escapes undone).
    bool string(QString *text)
    {
        ++m_at;
        const qsizetype start = m_at;
        QString decoded;
        // Start of the bytes not yet copied. They are copied in whole runs between escapes, and as
        // a quote or a backslash is never part of a longer UTF-8 sequence, no character is cut in
        // two.
        qsizetype plainFrom = start;
        const auto flush = [&](qsizetype to) {
            if (text)
                decoded += QString::fromUtf8(m_text + plainFrom, to - plainFrom);
        };
        for (;;) {
            if (m_at >= m_size)
                return failSyntax();
            // Unsigned, since where char is signed the bytes of Cyrillic letters would be negative
            // and pass for control characters below 0x20.
            const unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"')
                break;
            if (c < 0x20)
                return fail(
                    u"ошибка в записи JSON около байта %1: управляющий символ внутри текста"_s.arg(
                        m_at + 1));
            if (c != '\\') {
                ++m_at;
                continue;
            }
            // The run before the escape must go in first, while plainFrom still marks its start;
            // the backslash itself is left out.
            flush(m_at);
            ++m_at;
            const char escape = peek();
            ++m_at;
            switch (escape) {
            case '"': decoded += u'"'; break;
            case '\\': decoded += u'\\'; break;
            case '/': decoded += u'/'; break;
            case 'b': decoded += u'\b'; break;
            case 'f': decoded += u'\f'; break;
            case 'n': decoded += u'\n'; break;
            case 'r': decoded += u'\r'; break;
            case 't': decoded += u'\t'; break;
            case 'u': {
                // Four hex digits make one UTF-16 unit: 0041 gives 4 * 16 + 1 = 65, "A". A
                // character beyond the first 65536 comes as two escapes, whose units join up in
                // `decoded`.
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hex(peek());
                    if (digit < 0 || m_at >= m_size)
                        return failSyntax();
                    unit = unit * 16 + digit;
                    ++m_at;
                }
                decoded += QChar(char16_t(unit));
                break;
            }
            // Steps back so that the message names the byte after the backslash and not the one
            // following it.
            default: --m_at; return failSyntax();
            }
            plainFrom = m_at;
        }
        flush(m_at);
        ++m_at; // the closing quote
        if (text)
            *text = decoded;
        return true;
    }

    // False when there is no digit at all, which is how number() refuses "-", "1." and "1e".
    bool digits()
    {
        const qsizetype first = m_at;
        while (m_at < m_size && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > first;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number()
    {
        take('-');
        // A leading zero stands alone: "01" is refused at byte 2, while "0.5" and "0" go on.
        if (take('0')) {
            if (peek() >= '0' && peek() <= '9')
                return failSyntax();
        } else if (!digits()) {
            return failSyntax();
        }
        if (take('.') && !digits())
            return failSyntax();
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return failSyntax();
        }
        // What follows the number is not looked at here: in "1x" the caller finds the x where it
        // expects a comma, a closing bracket or the end.
        return true;
    }

    const char *m_text;
    qsizetype m_size;
    qsizetype m_at = 0;
    QString m_fault;
    bool m_memberFault = false;
};

} // namespace

Result<QJsonDocument> JsonRead::strictDocument(const QByteArray &bytes, const QString &what)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of being kept
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so the result must be stored as one before
    // hasError() is asked.
    const QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        return Failure{QString(), what + u": это не текст UTF-8"_s};
    // Must run before Qt's reader, whose document no longer shows that a member was repeated.
    Strict strict(bytes);
    if (const QString fault = strict.check(); !fault.isEmpty())
        return Failure{QString(), strict.memberFault() ? fault : what + u": "_s + fault};
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) // what Qt's reader alone refuses: too large
        return Failure{QString(),
                       what + u": ошибка в записи JSON около байта %1"_s.arg(error.offset + 1)};
    return document;
}

Failure JsonRead::refused(const QString &where, const QString &what)
{
    return Failure{QString(), where + u": "_s + what};
}

namespace {

// The shortest digits that read back as the value, without an exponent
// where a file would have none: 30000000000000, 0.9999999999999999, 1e-310.
// std::to_chars never follows the C library's locale.
QString numberShown(double value)
{
    char text[400];
    const double magnitude = std::fabs(value);
    // Zero is named apart because it lies below 1e-6 and would otherwise be written with an
    // exponent.
    const std::chars_format form = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)
                                       ? std::chars_format::fixed
                                       : std::chars_format::scientific;
    // The error code is not looked at: within these bounds either form takes a few dozen
    // characters at most, far fewer than 400. No terminating zero is written, hence the length
    // below.
    const char *end = std::to_chars(text, text + sizeof text, value, form).ptr;
    return QString::fromLatin1(text, end - text);
}

} // namespace

QString JsonRead::shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return u"«%1»"_s.arg(value.toString());
    case QJsonValue::Double: return numberShown(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Array: return u"список"_s;
    case QJsonValue::Object: return u"объект"_s;
    case QJsonValue::Undefined: break;
    }
    // An undefined value, such as a lookup of an absent key gives, has no words of its own.
    return QString();
}

Result<QJsonObject> JsonRead::object(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        return refused(where, shown(value) + u" — не объект"_s);
    return value.toObject();
}

Result<QJsonObject> JsonRead::objectWith(const QJsonValue &value, const QString &where,
                                         MemberName member, const QStringList &required,
                                         const QStringList &optional)
{
    Result<QJsonObject> read = object(value, where);
    if (!read)
        return read;
    const QJsonObject &members = read.value();
    // Unknown members come before missing ones, so a misspelt required key is reported under the
    // name the file has, not as a value left out.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!required.contains(it.key()) && !optional.contains(it.key()))
            return refused(member(where, it.key()), u"неизвестное поле"_s);
    }
    // The first one missing in the order of `required` is the one reported.
    for (const QString &key : required) {
        if (!members.contains(key))
            return refused(member(where, key), u"нет значения"_s);
    }
    return read;
}

// Callers check with objectWith() first that the key is there; an absent one is refused too, but
// with nothing shown before the dash.
Result<double> JsonRead::numberAt(const QJsonObject &object, const QString &where,
                                  const QString &key, MemberName member)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return refused(member(where, key), shown(value) + u" — не число"_s);
    return value.toDouble();
}
