// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/order.h"

#include "cli/options.h"
#include "spec/pricelist.h"
#include "spec/project.h"
#include "spec/result.h"

#include <QByteArray>

#include <memory>
#include <vector>

class QIODevice;
class ReplacingSave;

// One run of oblinor-cli, from parsed arguments to the bytes it prints.
namespace Cli {

// What a run that ends well prints, and the reports it puts in place after;
// one that ends early is its Failure (see Cli::failed).
struct Outcome
{
    Outcome();
    Outcome(QByteArray output, QString warning);
    Outcome(Outcome &&) noexcept;
    Outcome &operator=(Outcome &&) noexcept;
    ~Outcome();

    QByteArray output; // for standard output
    QString warning;   // for standard error, without the program name; empty: none
    // The reports in the order asked for, written and synced but not yet in
    // place: they replace their files only once the output has been printed.
    std::vector<std::unique_ptr<ReplacingSave>> reports;
};

// "1 строка", "2 строки", "5 строк", "11 строк", "21 строка".
QString lineCount(qsizetype count);

struct InputFileRead
{
    InputData input;
    QString warning; // set when the file has lines past the twelfth
};

// An input data file read as the program's Open reads it: its first twelve
// lines (a longer file gives a warning), the caption lines not compared;
// every value line must be a number in `format`, and a file of
// fewer lines, or one Open refuses, is no input data file. "-" reads
// standard input.
Result<InputFileRead> readInputFile(const QString &path, const NumberFormat &format);

struct PriceFileRead
{
    PriceList prices;
    QString warning; // set when the file lists marks the catalogue lacks
    // The purchase unit of each line that gives one (see PriceFile::Contents).
    std::array<std::optional<PurchaseUnit>, SpecTable::RowCount> units{};
};

// A price list file read as the estimate window's Open reads it, prices in
// `format`: one that cannot be opened or read is FileUnreadable,
// one that the window refuses FileMalformed.
Result<PriceFileRead> readPriceFile(const QString &path, const NumberFormat &format);

// A project file read as «Проект → Открыть…» reads it; "-" reads standard input.
// `notices`, when given, gets what opening it tells the user.
Result<ProjectContents> readProjectFile(const QString &path, const NumberFormat &format,
                                        QStringList *notices = nullptr);

// The number format of the run: --locale's, or the user's own.
NumberFormat numberFormatOf(const Request &request);

// Reads the inputs (and the prices), calculates, formats, and writes the
// reports asked for,
// all in numberFormatOf(request). A report path that is another report's, the
// input file's or the price list's is refused first. The reports are written before anything is
// printed, so a failure to write one prints nothing; they replace their
// files only when the caller commits them after printing. Needs a
// QGuiApplication when the request asks for a PDF: its page is painted.
Result<Outcome> run(const Request &request);

// Answers --help, --version or runs, in the request's number format
// (numberFormatOf; the process's locale is left as it is); writes the outcome to `out` and `err`, puts the reports in place
// in their order once the output is written, and returns the exit status.
int execute(const Result<Request> &parsed, QIODevice &out, QIODevice &err);

} // namespace Cli
