// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"

#include "cli/formats.h"
#include "cli/reports.h"
#include "drawing/formdxf.h"
#include "io/facadesjson.h"
#include "io/inputfile.h"
#include "io/layoutjson.h"
#include "io/platform.h"
#include "io/pricefile.h"
#include "io/projectfile.h"
#include "io/readfile.h"
#include "io/savefile.h"
#include "report/messages.h"
#include "report/source.h"
#include "report/specreport.h"
#include "spec/calculation.h"
#include "spec/clock.h"
#include "spec/house.h"
#include "spec/houselayout.h"
#include "spec/inputfields.h"
#include "spec/numbers.h"
#include "spec/project.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace {

// The locale whose decimal point is the other one of the two, for a hint.
QString otherLocale(const NumberFormat &format)
{
    return format.decimalPoint == u"," ? QStringLiteral("en_US") : QStringLiteral("ru_RU");
}

// A value that is not a number. When only the decimal point is the other
// one, the window's hint says which point is meant, and, where every number
// given that way reads in the locale of that other point, its --locale.
QString notANumber(const QString &text, const QString &withLocalePoint,
                   const std::function<bool(const NumberFormat &)> &allRead, const QString &what,
                   const NumberFormat &format)
{
    if (withLocalePoint.isEmpty())
        return QStringLiteral("%1 не является числом (десятичный разделитель — «%2»)")
            .arg(Cli::quoted(text), format.decimalPoint);
    QString message = QStringLiteral("%1 не является числом. %2")
                          .arg(Cli::quoted(text),
                               InputFields::decimalPointHint(withLocalePoint, format));
    const QString other = otherLocale(format);
    if (allRead(NumberFormat::of(QLocale(other))))
        message += QStringLiteral("; %1 с --locale %2").arg(what, other);
    return message;
}

// Two outputs into one file, or an output onto the input file, would lose
// one of them; that is known before anything is read or written.
std::optional<QString> clashingPaths(const Cli::Request &request)
{
    // By name, links followed, for a file not made yet; by device and inode
    // for one that exists, which a hard link shares under another name.
    const auto same = [](const QString &a, const QString &b) {
        return replacedFile(a).compare(replacedFile(b), Platform::fileNameCase()) == 0
               || Platform::sameFile(a, b);
    };
    for (size_t i = 0; i < request.reports.size(); ++i) {
        const Cli::ReportRequest &report = request.reports[i];
        if (request.inputPath && *request.inputPath != u"-" && same(report.path, *request.inputPath))
            return QStringLiteral("%1 указывает на файл исходных данных %2: отчёт заменил бы его")
                .arg(Cli::reportOption(report.kind), Cli::quotedPath(report.path));
        // Standard input redirected from a file is that file, under any name.
        if (request.inputPath && *request.inputPath == u"-" && Platform::isStandardInput(report.path))
            return QStringLiteral("%1 указывает на файл исходных данных %2 — стандартный ввод: "
                                  "отчёт заменил бы его")
                .arg(Cli::reportOption(report.kind), Cli::quotedPath(report.path));
        if (request.pricesPath && same(report.path, *request.pricesPath))
            return QStringLiteral("%1 указывает на список цен %2: отчёт заменил бы его")
                .arg(Cli::reportOption(report.kind), Cli::quotedPath(report.path));
        if (request.projectPath && *request.projectPath != u"-"
            && same(report.path, *request.projectPath))
            return QStringLiteral("%1 указывает на файл проекта %2: отчёт заменил бы его")
                .arg(Cli::reportOption(report.kind), Cli::quotedPath(report.path));
        if (request.projectPath && *request.projectPath == u"-"
            && Platform::isStandardInput(report.path))
            return QStringLiteral("%1 указывает на файл проекта %2 — стандартный ввод: "
                                  "отчёт заменил бы его")
                .arg(Cli::reportOption(report.kind), Cli::quotedPath(report.path));
        for (size_t j = 0; j < i; ++j) {
            const Cli::ReportRequest &earlier = request.reports[j];
            if (same(report.path, earlier.path))
                return QStringLiteral("%1 и %2 указывают на один файл %3: один отчёт заменил бы другой")
                    .arg(Cli::reportOption(earlier.kind), Cli::reportOption(report.kind),
                         Cli::quotedPath(report.path));
        }
    }
    return std::nullopt;
}

} // namespace

Cli::Outcome::Outcome() = default;
Cli::Outcome::Outcome(QByteArray output_, QString warning_)
    : output(std::move(output_))
    , warning(std::move(warning_))
{}
Cli::Outcome::Outcome(Outcome &&) noexcept = default;
Cli::Outcome &Cli::Outcome::operator=(Outcome &&) noexcept = default;
Cli::Outcome::~Outcome() = default;

QString Cli::lineCount(qsizetype count)
{
    // The three forms are those Russian uses after 1, 2 and 5: 1 строка, 2 строки, 5 строк.
    return Report::countText(count, "строка", "строки", "строк");
}

Result<Cli::InputFileRead> Cli::readInputFile(const QString &path, const NumberFormat &format)
{
    const auto unreadable = [&path](const QString &reason) {
        return failed(
            FileUnreadable,
            QStringLiteral("не удаётся прочитать файл %1: %2").arg(Cli::quotedPath(path), reason));
    };
    ReadFault fault{};
    Result<QByteArray> bytes = Failure{};
    if (path == u"-") {
        QFile standardInput;
        if (!standardInput.open(0, QIODevice::ReadOnly))
            return unreadable(Platform::inRussian(standardInput.errorString()));
        bytes = readAtMost(standardInput, InputFile::notAnInputFile(), &fault);
    } else {
        bytes = readFileAtMost(path, InputFile::notAnInputFile(), &fault);
    }
    if (!bytes && fault != ReadFault::TooLarge)
        return unreadable(bytes.failure().reason);
    const Result<InputFile::Lines> read = bytes ? InputFile::splitLines(bytes.value())
                                                : Result<InputFile::Lines>(bytes.failure());
    if (!read)
        return failed(FileMalformed,
                      QStringLiteral("файл %1: %2").arg(Cli::quotedPath(path), read.failure().reason));
    const InputFile::Lines &lines = read.value();
    if (!lines.complete)
        return failed(FileMalformed, QStringLiteral("в файле %1 должно быть %2, а в нём %3")
                                         .arg(Cli::quotedPath(path), lineCount(InputFile::LineCount),
                                              lineCount(lines.lines.size())));

    InputFields::Texts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = lines.lines[2 * i + 1]; // the line after the field's caption
    const std::variant<InputData, InputFields::NotANumber> parsed = InputFields::parse(texts, format);
    if (const auto *bad = std::get_if<InputFields::NotANumber>(&parsed)) {
        const auto fileReads = [&texts](const NumberFormat &other) {
            return std::holds_alternative<InputData>(InputFields::parse(texts, other));
        };
        return failed(FileMalformed,
                      QStringLiteral("файл %1, строка %2 (%3): %4")
                          .arg(Cli::quotedPath(path))
                          .arg(2 * bad->field + 2)
                          .arg(Catalogue::inputCaption(bad->field),
                               notANumber(texts[bad->field], bad->withLocalePoint, fileReads,
                                          QStringLiteral("файл читается целиком"), format)));
    }
    InputFileRead result{std::get<InputData>(parsed), QString()};
    if (lines.moreFollow)
        result.warning = QStringLiteral(
                             "в файле %1 больше %2: прочитаны первые %3, как это делает программа")
                             .arg(Cli::quotedPath(path), lineCount(InputFile::LineCount))
                             .arg(InputFile::LineCount);
    return result;
}

Result<Cli::PriceFileRead> Cli::readPriceFile(const QString &path, const NumberFormat &format)
{
    const auto unreadable = [&path](const QString &reason) {
        return failed(
            FileUnreadable,
            QStringLiteral("не удаётся прочитать список цен %1: %2").arg(Cli::quotedPath(path), reason));
    };
    // Read as the input file is: what cannot be opened or read is one status,
    // what is read and refused another.
    std::optional<ReadFault> fault;
    const Result<PriceFile::Contents> read = PriceFile::open(path, format, &fault);
    if (!read && fault && *fault != ReadFault::TooLarge)
        return unreadable(read.failure().reason);
    if (!read) {
        QString reason = Cli::escaped(read.failure().reason);
        // A list of the other decimal point reads whole in that point's locale.
        const QString other = otherLocale(format);
        if (reason.contains(QStringLiteral("Десятичный разделитель"))) {
            if (PriceFile::open(path, NumberFormat::of(QLocale(other))).ok())
                reason += QStringLiteral("; список цен читается целиком с --locale %1").arg(other);
        }
        return failed(FileMalformed,
                      QStringLiteral("список цен %1: %2").arg(Cli::quotedPath(path), reason));
    }
    PriceFileRead result{read.value().prices, QString(), read.value().units};
    const QStringList &unknown = read.value().unknownMarks;
    QStringList marks;
    for (const QString &mark : unknown.mid(0, PriceFile::NamedUnknownMarks))
        marks << Cli::quoted(mark);
    // A supplier's whole list would make a warning of megabytes: a few do.
    if (unknown.size() > PriceFile::NamedUnknownMarks)
        result.warning = QStringLiteral("в списке цен %1 не найдено в каталоге %2, например: %3; "
                                        "их строки пропущены")
                             .arg(Cli::quotedPath(path), Report::markCount(unknown.size()),
                                  marks.join(QStringLiteral(", ")));
    else if (!unknown.isEmpty())
        result.warning = QStringLiteral("в списке цен %1 есть марки, которых нет в спецификации; "
                                        "их строки пропущены: %2")
                             .arg(Cli::quotedPath(path), marks.join(QStringLiteral(", ")));
    return result;
}

Result<ProjectContents> Cli::readProjectFile(const QString &path, const NumberFormat &format,
                                             QStringList *notices)
{
    const auto unreadable = [&path](const QString &reason) {
        return failed(
            FileUnreadable,
            QStringLiteral("не удаётся прочитать проект %1: %2").arg(Cli::quotedPath(path), reason));
    };
    ReadFault fault{};
    Result<QByteArray> bytes = Failure{};
    const QString kind = QStringLiteral(" — это не файл проекта");
    if (path == u"-") {
        QFile standardInput;
        if (!standardInput.open(0, QIODevice::ReadOnly))
            return unreadable(Platform::inRussian(standardInput.errorString()));
        bytes = readAtMost(standardInput, kind, &fault);
    } else {
        bytes = readFileAtMost(path, kind, &fault);
    }
    if (!bytes && fault != ReadFault::TooLarge)
        return unreadable(bytes.failure().reason);
    const Result<ProjectContents> read = bytes ? ProjectFile::decode(bytes.value(), format, notices)
                                               : Result<ProjectContents>(bytes.failure());
    if (!read)
        return failed(FileMalformed,
                      QStringLiteral("проект %1: %2")
                          .arg(Cli::quotedPath(path), Cli::escaped(read.failure().reason)));
    return read.value();
}

namespace {

// What the command line's JSON adds for a project: its header, and for a
// house its totals in place of the inputs and each facade's own six.
Cli::JsonExtras jsonExtras(const Project &project)
{
    const NumberFormat &format = project.numberFormat();
    Cli::JsonExtras extras;
    const ProjectHeader &header = project.header();
    const std::pair<const char *, QString> members[] = {
        {"object", header.object},
        {"address", header.address},
        {"customer", header.customer},
        {"contractor", header.contractor},
        {"number", header.number},
        {"date", header.date.isValid() ? header.date.toString(Qt::ISODate) : QString()},
        {"author", header.author},
        {"validUntil",
         header.validUntil.isValid() ? header.validUntil.toString(Qt::ISODate) : QString()},
        {"terms", header.terms},
    };
    for (const auto &[key, text] : members) {
        if (!text.trimmed().isEmpty())
            extras.project.append({key, text});
    }
    for (const auto &[key, details] : {std::pair{"contractorDetails", &header.contractorDetails},
                                       std::pair{"customerDetails", &header.customerDetails}}) {
        QList<std::pair<QByteArray, QString>> set;
        for (const Requisites::Member &member : Requisites::members()) {
            if (!(details->*member.text).trimmed().isEmpty())
                set.append({QString::fromUtf16(member.key).toLatin1(), details->*member.text});
        }
        if (!set.isEmpty())
            extras.projectDetails.append({key, set});
    }
    if (project.facadesAreTheSource()) {
        const Facades::Totals totals = Facades::totals(project.facades(), format);
        const InputData &inputs = project.inputData();
        extras.houseInputs = {{"GrossArea", totals.grossArea},
                              {"OpeningsArea", totals.openingsArea},
                              {"FacadeArea", totals.netArea},
                              {"WindowPerimeter", totals.windowPerimeter},
                              {"DoorPerimeter", totals.doorPerimeter},
                              {"CornerCount", totals.corners},
                              {"InsideCornerCount", totals.insideCorners},
                              {"InsulationThickness", NumberToText(inputs.InsulationThickness, format)},
                              {"PanelLength", NumberToText(inputs.PanelLength, format)}};
        extras.facades = QJsonDocument(FacadesJson::derivedInputsJson(project.facades(),
                                                                      inputs.InsulationThickness,
                                                                      inputs.PanelLength))
                             .toJson(QJsonDocument::Compact);
    }
    return extras;
}

} // namespace

namespace {

std::variant<InputData, InputFields::NotANumber>
withOptions(const Cli::Request &request, const InputData &over, const NumberFormat &format)
{
    return InputFields::parse(request.inputTexts, over, format);
}

// The input options as numbers, and the report paths against each other and
// the files read: a mistyped option is the quickest to fix, so it comes first.
Result<> checkOptions(const Cli::Request &request, const NumberFormat &format)
{
    const std::variant<InputData, InputFields::NotANumber> options = withOptions(request,
                                                                                 InputData{}, format);
    if (const auto *bad = std::get_if<InputFields::NotANumber>(&options)) {
        const auto optionsRead = [&request](const NumberFormat &other) {
            return std::holds_alternative<InputData>(withOptions(request, InputData{}, other));
        };
        return Cli::failed(
            Cli::UsageError,
            QStringLiteral("значение параметра --%1: %2")
                .arg(QLatin1String(Cli::kInputOptions[bad->field].option),
                     notANumber(*request.inputTexts[bad->field], bad->withLocalePoint, optionsRead,
                                QStringLiteral("значения параметров читаются"), format)));
    }
    if (const std::optional<QString> clash = clashingPaths(request))
        return Cli::failed(Cli::UsageError, *clash);
    return {};
}

// What the files give before the options are laid over it.
struct Read
{
    ProjectContents contents; // the program's defaults, or the input file's or project's
    QString warning;          // for standard error; its later lines each with the program name
};

void addWarning(QString &warning, const QString &more)
{
    warning += (warning.isEmpty() ? QString() : QStringLiteral("\noblinor-cli: ")) + more;
}

// The project, or the input file, or neither.
Result<Read> readInputs(const Cli::Request &request, const NumberFormat &format)
{
    Read read;
    if (request.projectPath) {
        QStringList notices;
        Result<ProjectContents> project = Cli::readProjectFile(*request.projectPath, format, &notices);
        if (!project)
            return project.failure();
        read.contents = std::move(project).value();
        for (const QString &notice : notices)
            addWarning(
                read.warning,
                QStringLiteral("проект %1: %2").arg(Cli::quotedPath(*request.projectPath), notice));
    } else if (request.inputPath) {
        const Result<Cli::InputFileRead> file = Cli::readInputFile(*request.inputPath, format);
        if (!file)
            return file.failure();
        read.contents.inputs = file.value().input;
        read.warning = file.value().warning;
    }
    return read;
}

// An option the contents read cannot take, checked before the price list is read.
Result<> checkOptionsOver(const Cli::Request &request, const ProjectContents &contents,
                          const NumberFormat &format)
{
    // A house's area, height, windows and corners are its facades': an
    // option for one of them would be silently passed over.
    if (request.projectPath && contents.source == ProjectContents::Source::Facades) {
        for (int i = 0; i < InputData::FieldCount; ++i) {
            if (!request.inputTexts[i] || Project::isHouseInput(i))
                continue;
            return Cli::failed(Cli::UsageError,
                               QStringLiteral("--%1: проект %2 рассчитывается по фасадам дома, и %3 "
                                              "берётся из них; заменить можно только --insulation и "
                                              "--panel")
                                   .arg(QLatin1String(Cli::kInputOptions[i].option),
                                        Cli::quotedPath(*request.projectPath),
                                        Catalogue::inputName(i)));
        }
    }
    if (request.allowanceText && !Order::parseAllowance(*request.allowanceText, format))
        return Cli::failed(Cli::UsageError,
                           QStringLiteral("значение параметра --allowance: %1 — нужно %2")
                               .arg(Cli::quoted(*request.allowanceText), Order::allowanceRule(format)));
    return {};
}

// The price list, in place of the project's prices.
Result<> readPrices(const Cli::Request &request, Read &read, const NumberFormat &format)
{
    if (!request.pricesPath)
        return {};
    const Result<Cli::PriceFileRead> file = Cli::readPriceFile(*request.pricesPath, format);
    if (!file)
        return file.failure();
    ProjectContents &contents = read.contents;
    contents.prices = file.value().prices;
    // The list's own units; a list without them is priced per the table's unit.
    const auto &units = file.value().units;
    for (int row = 0; row < SpecTable::RowCount; ++row) {
        if (units[std::size_t(row)])
            contents.order.units[std::size_t(row)] = *units[std::size_t(row)];
        else if (contents.prices.priceOfRow(row))
            contents.order.units[std::size_t(row)] = OrderSettings::tableUnitOfRow(row);
    }
    if (!file.value().warning.isEmpty())
        addWarning(read.warning, file.value().warning);
    return {};
}

// The options in place of what the files gave.
void applyOptions(const Cli::Request &request, ProjectContents &contents, const NumberFormat &format)
{
    contents.inputs = std::get<InputData>(withOptions(request, contents.inputs, format));
    if (request.allowanceText)
        contents.order.allowance = *Order::parseAllowance(*request.allowanceText, format);
    if (request.vatGiven)
        contents.order.vat.rate = request.vatRate;
    if (request.vatExcluded)
        contents.order.vat.included = false;
}

// The project calculated, and the document every output of the run is made
// from, dated once: the estimate's heading and the reports' alike.
Result<Report::Source> calculate(const Cli::Request &request, Project &project)
{
    // The quantities written before a failing step are no result: none is shown.
    if (!project.calculate()) {
        QString message = Calculation::inputDataError();
        if (project.facadesAreTheSource())
            message += u'\n' + project.failureReason(); // which facade, and why
        else if (request.explain && project.failedRowExplanation())
            message += u'\n' + project.failedRowExplanation()->line();
        return Cli::failed(Cli::CalculationFailed, message);
    }
    // A house's totals whose exact sums cannot be held are no result either.
    if (project.facadesAreTheSource()) {
        const Facades::Totals totals = Facades::totals(project.facades(), project.numberFormat());
        if (!totals.held)
            return Cli::failed(Cli::CalculationFailed,
                               Calculation::inputDataError() + u'\n' + totals.failure);
    }
    Report::Source document = Report::sourceOf(project, Clock::now().date());
    // An amount that cannot be held fails as a calculation does: no 0, no
    // empty cell passed off as the sum.
    if (document.estimate.isPriced() && !document.estimate.failure().isEmpty())
        return Cli::failed(Cli::CalculationFailed,
                           QStringLiteral("смета не составлена: ") + document.estimate.failure());
    return document;
}

// The table in the format asked for, with what the format adds for a
// project, an estimate or a house.
QByteArray formatted(const Cli::Request &request, const Project &project, const Report::Source &document)
{
    const InputData &input = project.inputData();
    const Estimate *pricedEstimate = document.estimate.isPriced() ? &document.estimate : nullptr;
    // The house's own positions, for the formats' rows beyond the sixteen.
    const QList<House::Position> *house = project.calculatedFacades().isEmpty()
                                              ? nullptr
                                              : &project.housePositions();
    Cli::JsonExtras extras = jsonExtras(project);
    // The layout and its plan only where they are shown.
    if (request.format == Cli::Format::Json && project.facadesAreTheSource())
        extras.layout = QJsonDocument(LayoutJson::layoutOf(project.facades(), input.PanelLength,
                                                           project.contents().shortestPiece,
                                                           project.numberFormat()))
                            .toJson(QJsonDocument::Compact);
    return Cli::format(request.format, project.numberFormat(), input, project.table(),
                       request.explain ? &project.explanations() : nullptr, pricedEstimate, &extras,
                       house, request.tableWidth);
}

using Saves = std::vector<std::unique_ptr<ReplacingSave>>;

// The reports asked for, each written whole beside its file, to replace it
// once the output is printed.
Result<Saves> writeReports(const Cli::Request &request, const Report::Source &document)
{
    if (request.reports.empty())
        return Saves{};
    for (const Cli::ReportRequest &report : request.reports) {
        const Cli::ReportKind &kind = Cli::reportKinds()[report.kind];
        if (kind.unavailable) {
            if (const std::optional<QString> reason = kind.unavailable(document))
                return Cli::failed(Cli::UsageError, QStringLiteral("%1: %2; ничего не записано")
                                                        .arg(Cli::reportOption(report.kind), *reason));
        }
    }
    const auto unwritable = [](const Cli::ReportRequest &report, const QString &reason) {
        return Cli::failed(Cli::ReportUnwritable,
                           QStringLiteral("не удаётся записать %1 %2: %3")
                               .arg(QString::fromUtf8(Cli::reportKinds()[report.kind].what),
                                    Cli::quotedPath(report.path), reason));
    };
    const FormDXF canvas = Report::sheetOf(document);
    const Cli::ReportSource source{document, canvas};
    // Each report made whole in memory first: the temporary files beside the
    // targets then live only while they are written, printed for and put in
    // place, not while the later reports are made.
    std::vector<QByteArray> made;
    for (const Cli::ReportRequest &report : request.reports) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (const Result<> written = Cli::reportKinds()[report.kind].write(source, buffer); !written)
            return unwritable(report, written.failure().reason);
        made.push_back(buffer.data());
    }
    Saves saves;
    for (size_t i = 0; i < request.reports.size(); ++i) {
        const Cli::ReportRequest &report = request.reports[i];
        auto save = std::make_unique<ReplacingSave>(report.path);
        const QByteArray &bytes = made[i];
        const Result<> written = save->write(
            [&bytes](QIODevice &file) { return writeAll(file, bytes.constData(), bytes.size()); });
        if (!written)
            return unwritable(report, written.failure().reason);
        saves.push_back(std::move(save));
    }
    return saves;
}

} // namespace

NumberFormat Cli::numberFormatOf(const Request &request)
{
    return NumberFormat::of(request.locale.value_or(QLocale()));
}

Result<Cli::Outcome> Cli::run(const Request &request)
{
    const NumberFormat format = numberFormatOf(request);
    if (const Result<> checked = checkOptions(request, format); !checked)
        return checked.failure();

    Result<Read> read = readInputs(request, format);
    if (!read)
        return read.failure();
    if (const Result<> fits = checkOptionsOver(request, read.value().contents, format); !fits)
        return fits.failure();
    if (const Result<> priced = readPrices(request, read.value(), format); !priced)
        return priced.failure();
    applyOptions(request, read.value().contents, format);

    // The same document the window calculates and reports from.
    Project project(format);
    project.reset(read.value().contents, request.projectPath.value_or(QString()));
    const Result<Report::Source> document = calculate(request, project);
    if (!document)
        return document.failure();

    Outcome outcome{formatted(request, project, document.value()), std::move(read.value().warning)};
    Result<Saves> reports = writeReports(request, document.value());
    if (!reports)
        return reports.failure();
    outcome.reports = std::move(reports).value();
    return outcome;
}

namespace {

// Puts the reports in place in their order. One that cannot replace its file
// stops the rest; the message says which files were replaced and which not.
int commitReports(const std::vector<std::unique_ptr<ReplacingSave>> &reports,
                  const std::function<void(const QString &)> &say)
{
    QStringList replaced;
    for (size_t i = 0; i < reports.size(); ++i) {
        const QString path = reports[i]->path();
        const Result<Saved> committed = reports[i]->commit();
        // With three reports and a failure at the second, the message says that the first is
        // already replaced and the third also stayed as it was, and the third is not tried.
        // Replaced files are not rolled back.
        if (!committed) {
            QString message = QStringLiteral("результат выведен, но не удаётся заменить файл %1: %2; "
                                             "он остался прежним")
                                  .arg(Cli::quotedPath(path), committed.failure().reason);
            if (!replaced.isEmpty())
                message += QStringLiteral("\nуже заменены: %1").arg(replaced.join(QStringLiteral(", ")));
            QStringList left;
            for (size_t j = i + 1; j < reports.size(); ++j)
                left << Cli::quotedPath(reports[j]->path());
            if (!left.isEmpty())
                message +=
                    QStringLiteral("\nтоже остались прежними: %1").arg(left.join(QStringLiteral(", ")));
            say(message);
            return Cli::ReportNotReplaced;
        }
        // The file is in place but could not be confirmed as synced to disk. That is a warning
        // only: the path still counts as replaced and the loop goes on.
        if (const std::optional<QString> &unsynced = committed.value().unsynced)
            say(unsyncedWarning(Cli::escaped(path), *unsynced));
        replaced << Cli::quotedPath(path);
    }
    return Cli::Success;
}

} // namespace

namespace {

// --help, --version or the run, in the request's number format.
Result<Cli::Outcome> answer(const Cli::Request &request)
{
    if (request.help)
        return Cli::Outcome{Cli::helpText(Cli::numberFormatOf(request)).toUtf8(), QString()};
    if (request.version)
        return Cli::Outcome{Cli::versionText().toUtf8(), QString()};
    return Cli::run(request);
}

} // namespace

int Cli::execute(const Result<Request> &parsed, QIODevice &out, QIODevice &err)
{
    const auto say = [&err](const QString &message) {
        err.write(QStringLiteral("oblinor-cli: %1\n").arg(message).toUtf8());
    };
    const Result<Outcome> answered = parsed ? answer(parsed.value())
                                            : Result<Outcome>(parsed.failure());
    if (!answered) {
        const Failure &failure = answered.failure();
        if (!failure.reason.isEmpty())
            say(failure.reason);
        // Every failure here was made by failed(), with its status.
        Q_ASSERT(failure.status);
        return failure.status.value_or(UsageError);
    }
    const Outcome &outcome = answered.value();
    if (!outcome.warning.isEmpty())
        say(outcome.warning);
    // Written to the end: a disk that fills up takes a part, and only the
    // write of the rest says why.
    if (!writeAll(out, outcome.output.constData(), outcome.output.size())) {
        // The reports go with the table: without it, they are not put in place.
        say(QStringLiteral("не удаётся вывести результат: %1").arg(Platform::inRussian(out.errorString())));
        return OutputFailed;
    }
    return commitReports(outcome.reports, say);
}
