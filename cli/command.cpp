#include "cli/command.h"

#include "cli/formats.h"
#include "drawing/dxfwriter.h"
#include "io/inputfile.h"
#include "io/savefile.h"
#include "report/pdfdocument.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/clock.h"
#include "spec/inputfields.h"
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

Cli::Outcome::Outcome() = default;
Cli::Outcome::Outcome(Status status_, QByteArray output_, QString message_)
    : status(status_)
    , output(std::move(output_))
    , message(std::move(message_))
{}
Cli::Outcome::Outcome(Outcome &&) noexcept = default;
Cli::Outcome &Cli::Outcome::operator=(Outcome &&) noexcept = default;
Cli::Outcome::~Outcome() = default;

QString Cli::lineCount(qsizetype count)
{
    const qsizetype tens = count % 100;
    const qsizetype ones = count % 10;
    const char *noun = "строк";
    if (tens < 11 || tens > 14) {
        if (ones == 1)
            noun = "строка";
        else if (ones >= 2 && ones <= 4)
            noun = "строки";
    }
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(noun));
}

std::variant<Cli::InputFileRead, Cli::Failure> Cli::readInputFile(const QString &path)
{
    const auto unreadable = [&path](const QString &reason) {
        return Failure{FileUnreadable,
                       QStringLiteral("не удаётся прочитать файл «%1»: %2").arg(path, reason)};
    };
    if (Result<> regular = refuseIfNotRegularFile(path); !regular)
        return unreadable(regular.failure().reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    const Result<InputFile::Lines> read = InputFile::readLines(file, InputFile::LineCount);
    if (!read)
        return Failure{FileMalformed, QStringLiteral("файл «%1»: %2").arg(path, read.failure().reason)};
    const InputFile::Lines &lines = read.value();
    if (!lines.complete)
        return Failure{FileMalformed, QStringLiteral("в файле «%1» должно быть %2, а в нём %3")
                                          .arg(path, lineCount(InputFile::LineCount),
                                               lineCount(lines.lines.size()))};

    InputFields::Texts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = lines.lines[2 * i + 1]; // the line after the field's caption
    const std::variant<InputData, InputFields::NotANumber> parsed = InputFields::parse(texts);
    if (const auto *bad = std::get_if<InputFields::NotANumber>(&parsed)) {
        return Failure{FileMalformed,
                       QStringLiteral("файл «%1», строка %2 (%3): %4")
                           .arg(path)
                           .arg(2 * bad->field + 2)
                           .arg(Catalogue::inputCaption(bad->field), notANumber(texts[bad->field]))};
    }
    InputFileRead result{std::get<InputData>(parsed), QString()};
    if (lines.moreFollow)
        result.warning = QStringLiteral(
                             "в файле «%1» больше %2: прочитаны первые %3, как это делает программа")
                             .arg(path, lineCount(InputFile::LineCount))
                             .arg(InputFile::LineCount);
    return result;
}

Cli::Outcome Cli::run(const Request &request)
{
    // The options are checked first: a mistyped option is the quickest to fix.
    const auto withOptions = [&request](const InputData &over) {
        return InputFields::parse(request.inputTexts, over);
    };
    const std::variant<InputData, InputFields::NotANumber> options = withOptions(InputData{});
    if (const auto *bad = std::get_if<InputFields::NotANumber>(&options)) {
        return {UsageError,
                {},
                QStringLiteral("значение параметра --%1: %2")
                    .arg(QLatin1String(kInputOptions[bad->field].option),
                         notANumber(*request.inputTexts[bad->field]))};
    }

    InputData fromFile;
    QString warning;
    if (request.inputPath) {
        std::variant<InputFileRead, Failure> read = readInputFile(*request.inputPath);
        if (const Failure *failure = std::get_if<Failure>(&read))
            return {failure->status, {}, failure->message};
        fromFile = std::get<InputFileRead>(read).input;
        warning = std::get<InputFileRead>(read).warning;
    }
    const InputData input = std::get<InputData>(withOptions(fromFile));

    SpecTable table;
    table.setUp();
    // The quantities written before a failing step are no result: none is shown.
    if (!CalculateQuantities(input, table))
        return {CalculationFailed, {}, QStringLiteral("Ошибка в исходных данных!")};

    Outcome outcome{Success, format(request.format, input, table), warning};
    if (request.dxfPath || request.pdfPath) {
        FormDXF canvas;
        drawSpecificationReport(canvas, table);
        if (request.dxfPath) {
            auto drawing = std::make_unique<ReplacingSave>(*request.dxfPath);
            // A drawing the writer refuses says why; the device's reason would be empty.
            Result<> drawn;
            const Result<> written = drawing->write([&](QIODevice &file) {
                drawn = writeDxf(canvas, file);
                return drawn.ok();
            });
            if (!written)
                return {ReportUnwritable,
                        {},
                        QStringLiteral("не удаётся записать чертеж «%1»: %2")
                            .arg(*request.dxfPath, (drawn ? written : drawn).failure().reason)};
            outcome.reports.push_back(std::move(drawing));
        }
        if (request.pdfPath) {
            const Result<QByteArray> pdf = specificationPdf(
                canvas, {ReportInputs::State::Calculated, input, Clock::now().date()});
            auto page = std::make_unique<ReplacingSave>(*request.pdfPath);
            const Result<> written =
                !pdf ? Result<>(::Failure{*request.pdfPath,
                                          QStringLiteral("не удалось построить страницу PDF: ")
                                              + pdf.failure().reason})
                     : page->write([&pdf](QIODevice &file) {
                           return writeAll(file, pdf.value().constData(), pdf.value().size());
                       });
            if (!written)
                return {ReportUnwritable,
                        {},
                        QStringLiteral("не удаётся записать PDF «%1»: %2")
                            .arg(*request.pdfPath, written.failure().reason)};
            outcome.reports.push_back(std::move(page));
        }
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
    if (outcome.status != Success)
        return outcome.status;
    if (out.write(outcome.output) != outcome.output.size()) {
        // The reports go with the table: without it, they are not put in place.
        err.write(QStringLiteral("oblinor-cli: не удаётся вывести результат: %1\n")
                      .arg(out.errorString())
                      .toUtf8());
        return OutputFailed;
    }
    for (const std::unique_ptr<ReplacingSave> &report : outcome.reports) {
        const Result<> committed = report->commit();
        if (!committed) {
            err.write(QStringLiteral("oblinor-cli: не удаётся записать «%1»: %2\n")
                          .arg(committed.failure().path, committed.failure().reason)
                          .toUtf8());
            return ReportUnwritable;
        }
    }
    return Success;
}
