// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/inputfile.h"

#include "io/platform.h"
#include "io/savefile.h"
#include "spec/catalogue.h"
#include "spec/codepage.h"


#include <algorithm>
#include <optional>
#include <variant>

// Reads and writes the input data file, in which a caption line and a text line alternate, one
// pair for each field. On the way in, bytes are read up to a size limit, split by splitLines and
// decoded, and open spreads the lines over the fields. On the way out, encodeLines builds all the
// bytes or names the field that prevents it, and save writes them in a separate step.
QString InputFile::notAnInputFile() { return QStringLiteral(" — это не файл исходных данных"); }

Result<InputFile::Lines> InputFile::readLines(QIODevice &device, int maxLines)
{
    const Result<QByteArray> read = readAtMost(device, notAnInputFile());
    if (!read)
        return read.failure();
    return splitLines(read.value(), maxLines);
}

Result<InputFile::Lines> InputFile::splitLines(const QByteArray &bytes, int maxLines)
{
    Lines result;
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (result.lines.size() < maxLines && at < size) {
        qsizetype end = at;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        // Checked before the line is added, hence the + 1 in its number. Lines past maxLines are
        // not looked at, however long.
        if (end - at > MaxLineLength)
            return Failure{QString(),
                           QStringLiteral("строка %1 длиннее %2 знаков — это не файл исходных данных")
                               .arg(result.lines.size() + 1)
                               .arg(MaxLineLength)};
        result.lines << CodePage::decode(QByteArrayView(bytes).sliced(at, end - at));
        at = end + 1; // past the CR or LF
        // CR LF is one line end, so "a\r\nb" gives two lines, while "a\n\rb" gives three, the
        // middle one empty.
        if (end < size && bytes[end] == '\r' && at < size && bytes[at] == '\n')
            ++at;
    }
    result.complete = result.lines.size() == maxLines;
    result.moreFollow = result.complete && at < size;
    return result;
}

namespace {

// The file's lines of the texts, or the first field that cannot be one.
std::variant<QByteArray, int> encodeLines(const InputFields::Texts &texts)
{
    QByteArray out;
    for (int i = 0; i < int(texts.size()); ++i) {
        if (texts[i].contains(QLatin1Char('\r')) || texts[i].contains(QLatin1Char('\n')))
            return i;
        for (const QString &line : {Catalogue::inputCaption(i), texts[i]}) {
            const std::optional<QByteArray> encoded = CodePage::encode(line);
            if (!encoded)
                return i;
            out += *encoded + "\r\n";
        }
    }
    return out;
}

} // namespace

std::optional<int> InputFile::unsavableField(const InputFields::Texts &texts)
{
    // Does the full encoding and drops the bytes, so its answer cannot differ from that of
    // encode().
    const std::variant<QByteArray, int> lines = encodeLines(texts);
    if (const int *field = std::get_if<int>(&lines))
        return *field;
    return std::nullopt;
}

Result<QByteArray> InputFile::encode(const InputFields::Texts &texts)
{
    std::variant<QByteArray, int> lines = encodeLines(texts);
    if (const int *field = std::get_if<int>(&lines))
        return Failure{QString(), QStringLiteral("Поле «%1» содержит знак, который нельзя сохранить "
                                                 "в файле исходных данных.")
                                      .arg(Catalogue::inputCaption(*field))};
    return std::get<QByteArray>(std::move(lines));
}

Result<Saved> InputFile::save(const QString &path, const QByteArray &bytes)
{
    return saveBytes(path, bytes);
}

Result<InputFields::Texts> InputFile::open(const QString &path)
{
    // What is read last carries on into every field that gets no line of its
    // own: a short file repeats its last line, one that cannot be opened
    // gives blanks.
    QStringList lines;
    ReadFault fault{};
    const Result<QByteArray> bytes = readFileAtMost(path, notAnInputFile(), &fault);
    // Only a file that cannot be opened goes on, with no lines; any other fault is returned.
    if (!bytes && fault != ReadFault::CannotOpen)
        return bytes.failure();
    if (bytes) {
        const Result<Lines> read = splitLines(bytes.value());
        if (!read)
            return Failure{path, read.failure().reason};
        lines = read.value().lines;
    }
    InputFields::Texts texts;
    QString carried;
    for (int i = 0; i < int(texts.size()); ++i) {
        // The caption line is read into the same variable as the text, so it can be carried too. A
        // file of three lines ends with the caption of field 1, and that caption becomes the text
        // of field 1 and of every later field.
        for (int line : {2 * i, 2 * i + 1}) {
            if (line < lines.size())
                carried = lines[line];
        }
        texts[i] = carried;
    }
    return texts;
}
