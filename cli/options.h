// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/platform.h"
#include "spec/catalogue.h"
#include "spec/numberformat.h"
#include "spec/result.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The command line of oblinor-cli: what it asks for, and how it ends.
namespace Cli {

// Exit statuses; --help lists them, scripts rely on them. Up to 7 nothing
// was printed and no file replaced.
enum Status : int {
    Success = 0,
    UsageError = 2,     // unknown option, missing or non-numeric value, bad format, locale or path
    FileUnreadable = 3, // the input file, the price list or the project cannot be opened or read
    FileMalformed = 4, // not twelve lines, a value line that is not a number, a refused price list or project
    CalculationFailed = 5, // "Ошибка в исходных данных!", or an estimate's amount that cannot be held
    ReportUnwritable = 6,  // a report cannot be written; every old file stays as it was
    OutputFailed = 7,      // standard output refused the result
    ReportNotReplaced = 8, // printed, but a report could not replace its file
};

enum class Format { Table, Tsv, Csv, Json };

// Input field i of the program: the option that sets it here and the name
// it has in the JSON output.
struct InputOption
{
    const char *option;
    const char *fieldName;
};
inline constexpr std::array<InputOption, InputData::FieldCount> kInputOptions = {{
    {"area", "FacadeArea"},
    {"insulation", "InsulationThickness"},
    {"corners", "CornerCount"},
    {"height", "FinishHeight"},
    {"windows", "WindowPerimeter"},
    {"panel", "PanelLength"},
}};

// A report asked for: which of reportKinds(), and where.
struct ReportRequest
{
    int kind;
    QString path;
};

struct Request
{
    std::optional<QString> inputPath; // none: the program's defaults; "-": standard input
    // The texts given for the input options, read as numbers only once the
    // locale is known.
    std::array<std::optional<QString>, InputData::FieldCount> inputTexts;
    Format format = Format::Table;
    std::vector<ReportRequest> reports;   // in the order given
    std::optional<QString> pricesPath;    // a price list, as the estimate window saves it
    std::optional<QString> projectPath;   // a project file; "-": standard input
    std::optional<QString> allowanceText; // --allowance, read once the locale is known
    bool vatGiven = false;                // --vat: the rate below, else the project's
    std::optional<int> vatRate = 22;      // none: «Без НДС»
    bool vatExcluded = false;             // --vat-excluded: VAT on top of the prices
    std::optional<QLocale> locale;        // none: the user's own
    bool explain = false;                 // how each quantity was reached, with the table
    std::optional<int> tableWidth;        // the console's, where the table goes to one
    bool help = false;
    bool version = false;
};

// How a run ends when it ends early: the message (one or more lines,
// without the program name, naming any file itself) as the failure's
// reason, and the status it exits with.
Failure failed(Status status, QString message);

// The arguments after the program name. Checks the syntax, the format name,
// the locale name and that no report path is empty or "-"; the numbers are
// read later, in the chosen locale, and the paths compared with the files
// they name then.
Result<Request> parseArguments(const QStringList &arguments);

// The same for arguments as the system passed them: one whose bytes no text
// gives back is refused, so that no other file than the one named is read
// or written.
Result<Request> parseArguments(const QList<Platform::Argument> &arguments);

// A locale named as QLocale takes it (ru_RU, ru, en_US.UTF-8, C), or none
// for a name QLocale does not know: it would silently give "C" for those.
std::optional<QLocale> localeNamed(const QString &name);

// A text from the user or from a file as a message shows it: control
// characters and line separators written as \xNN or \uNNNN (a NUL or a
// line break would garble the message).
QString escaped(const QString &text);
// The same in «», cut to its first 59 characters and "…" when longer than 60:
// a line of a damaged file can be long, the message only has to show which.
QString quoted(const QString &text);
// A path in «», escaped but whole, for it must name the file exactly.
QString quotedPath(const QString &path);

// "--dxf": report kind `kind`'s option as typed.
QString reportOption(int kind);

// In `format`, the run's: the defaults it shows are the program's own.
QString helpText(const NumberFormat &format);
QString versionText();

} // namespace Cli
