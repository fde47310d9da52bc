#include "cli/command.h"

#include "cli/formats.h"
#include "drawing/dxfwriter.h"
#include "drawing/reportexport.h"
#include "io/inputfile.h"
#include "spec/calculation.h"
#include "spec/numbers.h"

#include <QFile>
#include <QLocale>

namespace {

// A line of a damaged file can be long; the message only has to show which.
QString quoted(const QString &text)
{
    constexpr qsizetype kShown = 60;
    const QString shown = text.size() > kShown ? text.left(kShown - 1) + QChar(u'…') : text;
    return QStringLiteral("«%1»").arg(shown);
}

QString notANumber(const QString &text)
{
    return QStringLiteral("%1 не является числом (десятичный разделитель — «%2»)")
        .arg(quoted(text), QLocale().decimalPoint());
}

} // namespace

std::variant<InputData, Cli::Failure> Cli::readInputFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{FileUnreadable,
                       QStringLiteral("не удаётся прочитать файл «%1»: %2").arg(path, file.errorString())};
    const InputFile::Lines read = InputFile::readLines(file, InputFile::LineCount);
    if (!read.complete || read.moreFollow) {
        const QString found = read.moreFollow ? QStringLiteral("больше") : QString::number(read.lines.size());
        return Failure{FileMalformed, QStringLiteral("в файле «%1» должно быть ровно %2 строк, а в нём %3")
                                          .arg(path)
                                          .arg(InputFile::LineCount)
                                          .arg(found)};
    }
    InputData input;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const int line = 2 * i + 1; // 0-based: the line after the field's caption
        const QString &text = read.lines[line];
        const std::optional<double> value = TextToNumber(text);
        if (!value)
            return Failure{FileMalformed, QStringLiteral("файл «%1», строка %2 (%3): %4")
                                              .arg(path)
                                              .arg(line + 1)
                                              .arg(Catalogue::inputCaption(i), notANumber(text))};
        input.field(i) = *value;
    }
    return input;
}

Cli::Outcome Cli::run(const Request &request)
{
    // The options are checked first: a mistyped option is the quickest to fix.
    std::array<std::optional<double>, InputData::FieldCount> given;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (!request.inputTexts[i])
            continue;
        given[i] = TextToNumber(*request.inputTexts[i]);
        if (!given[i])
            return {UsageError, {},
                    QStringLiteral("значение параметра --%1: %2")
                        .arg(QLatin1String(kInputOptions[i].option), notANumber(*request.inputTexts[i]))};
    }

    InputData input;
    if (request.inputPath) {
        std::variant<InputData, Failure> read = readInputFile(*request.inputPath);
        if (const Failure *failure = std::get_if<Failure>(&read))
            return {failure->status, {}, failure->message};
        input = std::get<InputData>(read);
    }
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (given[i])
            input.field(i) = *given[i];
    }

    SpecTable table;
    table.setUp();
    // The quantities written before a failing step are no result: none is shown.
    if (!CalculateQuantities(input, table))
        return {CalculationFailed, {}, QStringLiteral("Ошибка в исходных данных!")};

    Outcome outcome{Success, format(request.format, input, table), {}};
    if (request.dxfPath) {
        FormDXF canvas;
        drawSpecificationReport(canvas, table);
        const Result<> written = writeDxfFile(canvas, *request.dxfPath);
        if (!written)
            return {DxfUnwritable, {},
                    QStringLiteral("не удаётся записать чертеж «%1»: %2")
                        .arg(*request.dxfPath, written.failure().reason)};
    }
    return outcome;
}

int Cli::execute(const std::variant<Request, Failure> &parsed, QIODevice &out, QIODevice &err)
{
    Outcome outcome;
    if (const Failure *failure = std::get_if<Failure>(&parsed)) {
        outcome = {failure->status, {}, failure->message};
    } else {
        const Request &request = std::get<Request>(parsed);
        if (request.locale)
            QLocale::setDefault(*request.locale);
        if (request.help)
            outcome.output = helpText().toUtf8();
        else if (request.version)
            outcome.output = versionText().toUtf8();
        else
            outcome = run(request);
    }

    if (!outcome.message.isEmpty())
        err.write(QStringLiteral("oblinor-cli: %1\n").arg(outcome.message).toUtf8());
    if (outcome.status == Success && out.write(outcome.output) != outcome.output.size()) {
        err.write(QStringLiteral("oblinor-cli: не удаётся вывести результат: %1\n")
                      .arg(out.errorString())
                      .toUtf8());
        return OutputFailed;
    }
    return outcome.status;
}
