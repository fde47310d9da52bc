#pragma once

#include "spec/catalogue.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

// The command line of oblinor-cli: what it asks for, and how it ends.
namespace Cli {

// Exit statuses; --help lists them, scripts rely on them.
enum Status : int {
    Success = 0,
    UsageError = 2,        // unknown option, missing or non-numeric value, bad format or locale
    FileUnreadable = 3,    // the input file or the price list cannot be opened
    FileMalformed = 4,     // not twelve lines, a value line that is not a number, a bad price list
    CalculationFailed = 5, // "Ошибка в исходных данных!"
    ReportUnwritable = 6,  // the DXF, PDF or XLSX cannot be written; an old file stays as it was
    OutputFailed = 7,      // standard output refused the result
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

struct Request
{
    std::optional<QString> inputPath; // none: the program's defaults
    // The texts given for the input options, read as numbers only once the
    // locale is known.
    std::array<std::optional<QString>, InputData::FieldCount> inputTexts;
    Format format = Format::Table;
    std::optional<QString> dxfPath;
    std::optional<QString> pdfPath;
    std::optional<QString> xlsxPath;
    std::optional<QString> pricesPath; // a price list file, as the estimate window saves it
    std::optional<QLocale> locale;     // none: the user's own
    bool help = false;
    bool version = false;
};

struct Failure
{
    Status status;
    QString message; // one or more lines, without the program name
};

// The arguments after the program name. Checks the syntax, the format name
// and the locale name; the numbers are read later, in the chosen locale.
std::variant<Request, Failure> parseArguments(const QStringList &arguments);

// A locale named as QLocale takes it (ru_RU, ru, en_US.UTF-8, C), or none
// for a name QLocale does not know: it would silently give "C" for those.
std::optional<QLocale> localeNamed(const QString &name);

// In the default locale: the defaults it shows are the program's own.
QString helpText();
QString versionText();

} // namespace Cli
