// SPDX-License-Identifier: GPL-3.0-or-later
// oblinor-cli end to end: arguments and an input file into the command's
// own entry point. Whatever they are, the run ends with a documented status;
// a failure prints nothing and writes no report; messages are one-line
// texts with no raw control character; JSON output has the documented shape.
//
// Input: a byte with the number of arguments (up to 24), the arguments,
// each ended by a NUL, then the bytes of the input file. An argument "@" stands for the input
// file's path. The run takes place in a folder of its own; an argument with
// a "/" (a path leading out of it) or "-" (standard input) skips the input.
#include "fuzzapplication.h"
#include "fuzzcheck.h"

#include "cli/command.h"
#include "cli/pdfpart.h"
#include "io/platform.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <vector>

namespace {

bool validUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}

// The documented shape for the options given: `extras`, `total`, `vat`,
// `due` and `dueInWords` and each row's `order`, `orderUnit`, `pack`, `price`
// and `cost` with --prices, each row's `explain` with --explain.
void checkJsonShape(const QByteArray &out, const Cli::Request &request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError, "JSON does not parse: %s",
               qPrintable(error.errorString()));
    const QJsonObject root = document.object();
    // A project may bring its own prices, its header and its facades.
    const bool project = request.projectPath.has_value();
    const bool priced = request.pricesPath.has_value() || (project && root.contains(u"total"));
    QStringList keys{"inputs", "rows"};
    if (priced)
        keys << "extras"
             << "total"
             << "vat"
             << "due"
             << "dueInWords"
             << "unpriced";
    if (project && root.contains(u"project"))
        keys << "project";
    const bool house = project && root.contains(u"facades");
    if (house)
        keys << "facades"
             << "houseRows"
             << "layout";
    keys.sort();
    FUZZ_CHECK(root.keys() == keys, "JSON keys %s", qPrintable(root.keys().join(u' ')));
    if (house) {
        FUZZ_CHECK(root["facades"].isArray() && !root["facades"].toArray().isEmpty(), "facades");
        FUZZ_CHECK(root["inputs"].toObject().size() == 9, "a house's inputs");
        FUZZ_CHECK(root["houseRows"].isArray(), "houseRows");
        for (const QJsonValue &row : root["houseRows"].toArray()) {
            for (const char *key : {"mark", "name", "unit", "quantity"})
                FUZZ_CHECK(row[QLatin1String(key)].isString(), "a house row's %s", key);
        }
        // The layout with its plan, or why there is none.
        const QJsonObject layout = root["layout"].toObject();
        FUZZ_CHECK(layout.contains(u"error")
                       ? layout["error"].isString()
                       : layout["panels"].toInt() >= layout["bound"].toInt()
                             && layout["panels"].toInt() <= layout["fresh"].toInt()
                             && layout["plan"].toArray().size() == layout["panels"].toInt(),
                   "layout");
        return; // the rows below are checked the same, but for the six inputs
    }
    if (priced) {
        // Money as strings of exact digits.
        for (const char *key : {"total", "due"})
            FUZZ_CHECK(root[QLatin1String(key)].isString() || root[QLatin1String(key)].isNull(),
                       "%s", key);
        FUZZ_CHECK(root["vat"].isObject() || root["vat"].isNull(), "vat");
        FUZZ_CHECK(root["extras"].isArray(), "extras");
    }
    const QJsonObject inputs = root["inputs"].toObject();
    FUZZ_CHECK(inputs.size() == InputData::FieldCount, "%d inputs", int(inputs.size()));
    for (const Cli::InputOption &option : Cli::kInputOptions)
        FUZZ_CHECK(inputs[QLatin1String(option.fieldName)].isDouble(), "input %s", option.fieldName);
    const QJsonArray rows = root["rows"].toArray();
    FUZZ_CHECK(rows.size() == SpecTable::RowCount, "%d rows", int(rows.size()));
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const int expected = 6 + (priced ? 5 : 0) + (request.explain ? 1 : 0);
        FUZZ_CHECK(row.size() == expected, "a row of %d keys", int(row.size()));
        for (const char *key : {"mark", "designation", "name", "unit", "quantity"})
            FUZZ_CHECK(row[QLatin1String(key)].isString(), "row key %s", key);
        FUZZ_CHECK(row["value"].isDouble() || row["value"].isNull(), "row value");
        for (const char *key : {"price", "cost"}) {
            if (priced)
                FUZZ_CHECK(row[QLatin1String(key)].isString() || row[QLatin1String(key)].isNull(),
                           "row key %s", key);
        }
        if (request.explain)
            FUZZ_CHECK(row["explain"].isString(), "row key explain");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The PDF's page is painted with the program's fonts, by the part linked in.
    startFuzzApplication(argc, argv);
    Cli::usePdfPart(&Cli::linkedPdfPart());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid(), "no temporary folder");
    const QString inputPath = folder.filePath(QStringLiteral("house.txt"));

    if (bytes.isEmpty() || uchar(bytes[0]) > 24)
        return 0;
    std::vector<QByteArray> arguments{"oblinor-cli"};
    qsizetype at = 1;
    for (int count = uchar(bytes[0]); count > 0; --count) {
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0)
            return 0; // the arguments run past the input
        QByteArray argument = bytes.mid(at, end - at);
        at = end + 1;
        if (argument.contains('/') || argument == "-")
            return 0;
        arguments.push_back(argument == "@" ? QFile::encodeName(inputPath) : argument);
    }
    // What an earlier run wrote goes: each run starts from the input file alone.
    for (const QFileInfo &entry :
         QDir(folder.path())
             .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    {
        QFile file(inputPath);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes.mid(at)) == bytes.size() - at,
                   "cannot write the input file");
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());

    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    QLocale::setDefault(QLocale::c());
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const Result<Cli::Request> parsed = Cli::parseArguments(
        Platform::commandLineArguments(int(argv.size()), argv.data()));
    const int status = Cli::execute(parsed, out, err);
    QDir::setCurrent(previous);
    // --locale makes the run's format only: the process keeps its own.
    FUZZ_CHECK(QLocale() == QLocale::c(), "the run left the default locale %s",
               qPrintable(QLocale().name()));

    FUZZ_CHECK(status == 0 || (status >= 2 && status <= 8), "status %d", status);
    const QStringList left =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (status >= 2 && status <= 7) {
        FUZZ_CHECK(out.data().isEmpty() || status == 7, "status %d printed something", status);
        FUZZ_CHECK(left == QStringList{"house.txt"}, "status %d left %s", status,
                   qPrintable(left.join(QLatin1Char(' '))));
    }
    FUZZ_CHECK(validUtf8(err.data()) && validUtf8(out.data()), "output not UTF-8");
    const QString message = QString::fromUtf8(err.data());
    FUZZ_CHECK(status == 0 || message.startsWith(QStringLiteral("oblinor-cli: ")),
               "status %d without a message", status);
    FUZZ_CHECK(message.isEmpty() || message.endsWith(QLatin1Char('\n')),
               "a message without its line end");
    for (const QChar c : message)
        FUZZ_CHECK(c == u'\n' || c.category() != QChar::Other_Control, "a raw U+%04X in a message",
                   unsigned(c.unicode()));
    if (status == 0 && out.data().startsWith('{'))
        checkJsonShape(out.data(), parsed.value());
    return 0;
}
