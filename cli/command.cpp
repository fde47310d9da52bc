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

// A value that is not a number. When only the decimal point is the other
// one, the window's hint says which point is meant, and, where every number
// given that way reads in the locale of that other point, its --locale.
QString notANumber(const QString &text, const QString &withLocalePoint,
                   const std::function<bool()> &allRead, const QString &what)
{
    if (withLocalePoint.isEmpty())
        return QStringLiteral("%1 не является числом (десятичный разделитель — «%2»)")
            .arg(Cli::quoted(text), QLocale().decimalPoint());
    QString message = QStringLiteral("%1 не является числом. %2")
                          .arg(Cli::quoted(text), InputFields::decimalPointHint(withLocalePoint));
    const QString other = QLocale().decimalPoint() == u"," ? QStringLiteral("en_US")
                                                           : QStringLiteral("ru_RU");
    const QLocale was;
    QLocale::setDefault(QLocale(other));
    const bool reads = allRead();
    QLocale::setDefault(was);
    if (reads)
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
    return Report::countText(count, "строка", "строки", "строк");
}

std::variant<Cli::InputFileRead, Cli::Exit> Cli::readInputFile(const QString &path)
{
    const auto unreadable = [&path](const QString &reason) {
        return Exit{
            FileUnreadable,
            QStringLiteral("не удаётся прочитать файл %1: %2").arg(Cli::quotedPath(path), reason)};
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
        return Exit{FileMalformed,
                    QStringLiteral("файл %1: %2").arg(Cli::quotedPath(path), read.failure().reason)};
    const InputFile::Lines &lines = read.value();
    if (!lines.complete)
        return Exit{FileMalformed, QStringLiteral("в файле %1 должно быть %2, а в нём %3")
                                       .arg(Cli::quotedPath(path), lineCount(InputFile::LineCount),
                                            lineCount(lines.lines.size()))};

    InputFields::Texts texts;
    for (int i = 0; i < InputData::FieldCount; ++i)
        texts[i] = lines.lines[2 * i + 1]; // the line after the field's caption
    const std::variant<InputData, InputFields::NotANumber> parsed = InputFields::parse(texts);
    if (const auto *bad = std::get_if<InputFields::NotANumber>(&parsed)) {
        const auto fileReads = [&texts] {
            return std::holds_alternative<InputData>(InputFields::parse(texts));
        };
        return Exit{FileMalformed, QStringLiteral("файл %1, строка %2 (%3): %4")
                                       .arg(Cli::quotedPath(path))
                                       .arg(2 * bad->field + 2)
                                       .arg(Catalogue::inputCaption(bad->field),
                                            notANumber(texts[bad->field], bad->withLocalePoint, fileReads,
                                                       QStringLiteral("файл читается целиком")))};
    }
    InputFileRead result{std::get<InputData>(parsed), QString()};
    if (lines.moreFollow)
        result.warning = QStringLiteral(
                             "в файле %1 больше %2: прочитаны первые %3, как это делает программа")
                             .arg(Cli::quotedPath(path), lineCount(InputFile::LineCount))
                             .arg(InputFile::LineCount);
    return result;
}

std::variant<Cli::PriceFileRead, Cli::Exit> Cli::readPriceFile(const QString &path)
{
    const auto unreadable = [&path](const QString &reason) {
        return Exit{
            FileUnreadable,
            QStringLiteral("не удаётся прочитать список цен %1: %2").arg(Cli::quotedPath(path), reason)};
    };
    // Read as the input file is: what cannot be opened or read is one status,
    // what is read and refused another.
    std::optional<ReadFault> fault;
    const Result<PriceFile::Contents> read = PriceFile::open(path, &fault);
    if (!read && fault && *fault != ReadFault::TooLarge)
        return unreadable(read.failure().reason);
    if (!read) {
        QString reason = Cli::escaped(read.failure().reason);
        // A list of the other decimal point reads whole in that point's locale.
        const QString other = QLocale().decimalPoint() == u"," ? QStringLiteral("en_US")
                                                               : QStringLiteral("ru_RU");
        if (reason.contains(QStringLiteral("Десятичный разделитель"))) {
            const QLocale was;
            QLocale::setDefault(QLocale(other));
            const bool reads = PriceFile::open(path).ok();
            QLocale::setDefault(was);
            if (reads)
                reason += QStringLiteral("; список цен читается целиком с --locale %1").arg(other);
        }
        return Exit{FileMalformed,
                    QStringLiteral("список цен %1: %2").arg(Cli::quotedPath(path), reason)};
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

std::variant<ProjectContents, Cli::Exit> Cli::readProjectFile(const QString &path, QStringList *notices)
{
    const auto unreadable = [&path](const QString &reason) {
        return Exit{
            FileUnreadable,
            QStringLiteral("не удаётся прочитать проект %1: %2").arg(Cli::quotedPath(path), reason)};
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
    const Result<ProjectContents> read = bytes ? ProjectFile::decode(bytes.value(), notices)
                                               : Result<ProjectContents>(bytes.failure());
    if (!read)
        return Exit{FileMalformed,
                    QStringLiteral("проект %1: %2")
                        .arg(Cli::quotedPath(path), Cli::escaped(read.failure().reason))};
    return read.value();
}

namespace {

// What the command line's JSON adds for a project: its header, and for a
// house its totals in place of the inputs and each facade's own six.
Cli::JsonExtras jsonExtras(const Project &project)
{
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
        const Facades::Totals totals = Facades::totals(project.facades());
        const InputData &inputs = project.inputData();
        extras.houseInputs = {{"GrossArea", totals.grossArea},
                              {"OpeningsArea", totals.openingsArea},
                              {"FacadeArea", totals.netArea},
                              {"WindowPerimeter", totals.windowPerimeter},
                              {"DoorPerimeter", totals.doorPerimeter},
                              {"CornerCount", totals.corners},
                              {"InsideCornerCount", totals.insideCorners},
                              {"InsulationThickness", NumberToText(inputs.InsulationThickness)},
                              {"PanelLength", NumberToText(inputs.PanelLength)}};
        extras.facades = QJsonDocument(FacadesJson::derivedInputsJson(project.facades(),
                                                                      inputs.InsulationThickness,
                                                                      inputs.PanelLength))
                             .toJson(QJsonDocument::Compact);
    }
    return extras;
}

} // namespace

Cli::Outcome Cli::run(const Request &request)
{
    // The options are checked first: a mistyped option is the quickest to fix.
    const auto withOptions = [&request](const InputData &over) {
        return InputFields::parse(request.inputTexts, over);
    };
    const std::variant<InputData, InputFields::NotANumber> options = withOptions(InputData{});
    if (const auto *bad = std::get_if<InputFields::NotANumber>(&options)) {
        const auto optionsRead = [&withOptions] {
            return std::holds_alternative<InputData>(withOptions(InputData{}));
        };
        return {UsageError,
                {},
                QStringLiteral("значение параметра --%1: %2")
                    .arg(QLatin1String(kInputOptions[bad->field].option),
                         notANumber(*request.inputTexts[bad->field], bad->withLocalePoint,
                                    optionsRead, QStringLiteral("значения параметров читаются")))};
    }
    if (const std::optional<QString> clash = clashingPaths(request))
        return {UsageError, {}, *clash};

    ProjectContents contents; // the program's defaults, or the input file's or project's
    QString warning;
    if (request.projectPath) {
        QStringList notices;
        std::variant<ProjectContents, Exit> read = readProjectFile(*request.projectPath, &notices);
        if (const Exit *exit = std::get_if<Exit>(&read))
            return {exit->status, {}, exit->message};
        contents = std::move(std::get<ProjectContents>(read));
        for (const QString &notice : notices)
            warning += (warning.isEmpty() ? QString() : QStringLiteral("\noblinor-cli: "))
                       + QStringLiteral("проект %1: %2").arg(Cli::quotedPath(*request.projectPath), notice);
        // A house's area, height, windows and corners are its facades': an
        // option for one of them would be silently passed over.
        if (contents.source == ProjectContents::Source::Facades) {
            for (int i = 0; i < InputData::FieldCount; ++i) {
                if (!request.inputTexts[i] || Project::isHouseInput(i))
                    continue;
                return {UsageError,
                        {},
                        QStringLiteral("--%1: проект %2 рассчитывается по фасадам дома, и %3 берётся из "
                                       "них; заменить можно только --insulation и --panel")
                            .arg(QLatin1String(kInputOptions[i].option),
                                 Cli::quotedPath(*request.projectPath), Catalogue::inputName(i))};
            }
        }
    } else if (request.inputPath) {
        std::variant<InputFileRead, Exit> read = readInputFile(*request.inputPath);
        if (const Exit *exit = std::get_if<Exit>(&read))
            return {exit->status, {}, exit->message};
        contents.inputs = std::get<InputFileRead>(read).input;
        warning = std::get<InputFileRead>(read).warning;
    }
    contents.inputs = std::get<InputData>(withOptions(contents.inputs));

    if (request.allowanceText && !Order::parseAllowance(*request.allowanceText))
        return {UsageError,
                {},
                QStringLiteral("значение параметра --allowance: %1 — нужно %2")
                    .arg(Cli::quoted(*request.allowanceText), Order::allowanceRule())};
    if (request.pricesPath) {
        std::variant<PriceFileRead, Exit> read = readPriceFile(*request.pricesPath);
        if (const Exit *exit = std::get_if<Exit>(&read))
            return {exit->status, {}, exit->message};
        contents.prices = std::get<PriceFileRead>(read).prices; // in place of the project's
        // The list's own units; a list without them is priced per the table's unit.
        const auto &units = std::get<PriceFileRead>(read).units;
        for (int row = 0; row < SpecTable::RowCount; ++row) {
            if (units[std::size_t(row)])
                contents.order.units[std::size_t(row)] = *units[std::size_t(row)];
            else if (contents.prices.priceOfRow(row))
                contents.order.units[std::size_t(row)] = OrderSettings::tableUnitOfRow(row);
        }
        const QString &unknown = std::get<PriceFileRead>(read).warning;
        if (!unknown.isEmpty())
            warning += (warning.isEmpty() ? QString() : QStringLiteral("\noblinor-cli: ")) + unknown;
    }

    // The order's options in place of the project's.
    if (request.allowanceText)
        contents.order.allowance = *Order::parseAllowance(*request.allowanceText);
    if (request.vatGiven)
        contents.order.vat.rate = request.vatRate;
    if (request.vatExcluded)
        contents.order.vat.included = false;

    // The same document the window calculates and reports from.
    Project project;
    project.reset(contents, request.projectPath.value_or(QString()));
    // The quantities written before a failing step are no result: none is shown.
    if (!project.calculate()) {
        QString message = Calculation::inputDataError();
        if (project.facadesAreTheSource())
            message += u'\n' + project.failureReason(); // which facade, and why
        else if (request.explain && project.failedRowExplanation())
            message += u'\n' + project.failedRowExplanation()->line();
        return {CalculationFailed, {}, message};
    }
    // A house's totals whose exact sums cannot be held are no result either.
    if (project.facadesAreTheSource()) {
        const Facades::Totals totals = Facades::totals(project.facades());
        if (!totals.held)
            return {CalculationFailed, {}, Calculation::inputDataError() + u'\n' + totals.failure};
    }
    const InputData &input = project.inputData();
    const SpecTable &table = project.table();
    // One date for everything this run makes: the estimate's heading and the reports'.
    const QDate date = Clock::now().date();
    const Report::Source document = Report::sourceOf(project, date);
    const Estimate *pricedEstimate = document.estimate.isPriced() ? &document.estimate : nullptr;
    // An amount that cannot be held fails as a calculation does: no 0, no
    // empty cell passed off as the sum.
    if (pricedEstimate && !pricedEstimate->failure().isEmpty())
        return {CalculationFailed,
                {},
                QStringLiteral("смета не составлена: ") + pricedEstimate->failure()};
    // The house's own positions, for the formats' rows beyond the sixteen.
    const QList<House::Position> *house = project.calculatedFacades().isEmpty()
                                              ? nullptr
                                              : &project.housePositions();
    JsonExtras extras = jsonExtras(project);
    // The layout and its plan only where they are shown.
    if (request.format == Format::Json && project.facadesAreTheSource())
        extras.layout = QJsonDocument(LayoutJson::layoutOf(project.facades(), input.PanelLength,
                                                           project.contents().shortestPiece))
                            .toJson(QJsonDocument::Compact);

    Outcome outcome{Success,
                    format(request.format, input, table,
                           request.explain ? &project.explanations() : nullptr, pricedEstimate,
                           &extras, house, request.tableWidth),
                    warning};
    if (request.reports.empty())
        return outcome;
    for (const ReportRequest &report : request.reports) {
        const ReportKind &kind = reportKinds()[report.kind];
        if (kind.unavailable) {
            if (const std::optional<QString> reason = kind.unavailable(document))
                return {UsageError,
                        {},
                        QStringLiteral("%1: %2; ничего не записано")
                            .arg(Cli::reportOption(report.kind), *reason)};
        }
    }
    const FormDXF canvas = Report::sheetOf(document);
    const ReportSource source{document, canvas};
    // Each report made whole in memory first: the temporary files beside the
    // targets then live only while they are written, printed for and put in
    // place, not while the later reports are made.
    std::vector<QByteArray> made;
    for (const ReportRequest &report : request.reports) {
        const ReportKind &kind = reportKinds()[report.kind];
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (const Result<> written = kind.write(source, buffer); !written)
            return {ReportUnwritable,
                    {},
                    QStringLiteral("не удаётся записать %1 %2: %3")
                        .arg(QString::fromUtf8(kind.what), Cli::quotedPath(report.path),
                             written.failure().reason)};
        made.push_back(buffer.data());
    }
    for (size_t i = 0; i < request.reports.size(); ++i) {
        const ReportRequest &report = request.reports[i];
        auto save = std::make_unique<ReplacingSave>(report.path);
        const QByteArray &bytes = made[i];
        const Result<> written = save->write(
            [&bytes](QIODevice &file) { return writeAll(file, bytes.constData(), bytes.size()); });
        if (!written)
            return {ReportUnwritable,
                    {},
                    QStringLiteral("не удаётся записать %1 %2: %3")
                        .arg(QString::fromUtf8(reportKinds()[report.kind].what),
                             Cli::quotedPath(report.path), written.failure().reason)};
        outcome.reports.push_back(std::move(save));
    }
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
        if (const std::optional<QString> &unsynced = committed.value().unsynced)
            say(unsyncedWarning(Cli::escaped(path), *unsynced));
        replaced << Cli::quotedPath(path);
    }
    return Cli::Success;
}

} // namespace

int Cli::execute(const std::variant<Request, Exit> &parsed, QIODevice &out, QIODevice &err)
{
    Outcome outcome;
    if (const Exit *exit = std::get_if<Exit>(&parsed)) {
        outcome = {exit->status, {}, exit->message};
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

    const auto say = [&err](const QString &message) {
        err.write(QStringLiteral("oblinor-cli: %1\n").arg(message).toUtf8());
    };
    if (!outcome.message.isEmpty())
        say(outcome.message);
    if (outcome.status != Success)
        return outcome.status;
    // Written to the end: a disk that fills up takes a part, and only the
    // write of the rest says why.
    if (!writeAll(out, outcome.output.constData(), outcome.output.size())) {
        // The reports go with the table: without it, they are not put in place.
        say(QStringLiteral("не удаётся вывести результат: %1").arg(Platform::inRussian(out.errorString())));
        return OutputFailed;
    }
    return commitReports(outcome.reports, say);
}
