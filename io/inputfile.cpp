#include "io/inputfile.h"

#include "io/savefile.h"
#include "spec/catalogue.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char *const kCodePage = "windows-1251";
}

InputFile::Lines InputFile::readLines(QIODevice &device, int maxLines)
{
    Lines result;
    QStringDecoder decode(kCodePage);
    QByteArray line;
    qint64 budget = MaxBytesRead;
    bool pendingLine = false; // bytes seen since the last line end
    char byte = 0;
    while (result.lines.size() < maxLines) {
        if (budget-- <= 0 || !device.getChar(&byte)) {
            if (pendingLine)
                result.lines << decode(line);
            result.complete = result.lines.size() == maxLines;
            return result;
        }
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r') {
                char next = 0;
                if (device.peek(&next, 1) == 1 && next == '\n')
                    device.getChar(&next);
            }
            result.lines << decode(line);
            line.clear();
            pendingLine = false;
            continue;
        }
        pendingLine = true;
        if (line.size() < MaxLineLength)
            line.append(byte);
    }
    result.complete = true;
    char next = 0;
    result.moreFollow = device.peek(&next, 1) == 1;
    return result;
}

QString InputFile::withTxtExtension(const QString &path)
{
    if (path.right(4).toLower() == QStringLiteral(".txt"))
        return path;
    return path + QStringLiteral(".txt");
}

int InputFile::encode(const FieldTexts &texts, QByteArray &bytes)
{
    QByteArray out;
    for (int i = 0; i < int(texts.size()); ++i) {
        for (const QString &line : {Catalogue::inputCaption(i), texts[i]}) {
            QStringEncoder encoder(kCodePage);
            out += encoder.encode(line);
            if (encoder.hasError())
                return i;
            out += "\r\n";
        }
    }
    bytes = out;
    return -1;
}

QString InputFile::save(const QString &path, const QByteArray &bytes)
{
    return saveReplacing(path, [&bytes](QIODevice &file) {
        return writeAll(file, bytes.constData(), bytes.size());
    });
}

InputFile::FieldTexts InputFile::open(const QString &path)
{
    // What is read last carries on into every field that gets no line of its
    // own: a short file repeats its last line, an unreadable one gives blanks.
    QStringList lines;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        lines = readLines(file).lines;
    FieldTexts texts;
    QString carried;
    for (int i = 0; i < int(texts.size()); ++i) {
        for (int line : {2 * i, 2 * i + 1}) {
            if (line < lines.size())
                carried = lines[line];
        }
        texts[i] = carried;
    }
    return texts;
}
