// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/printjob.h"

// Printing, from the main window. QtPrintSupport comes with the print module,
// loaded at the first print and not at start, where that library was a few
// per cent of the time to the splash (a tenth under Wine). It is opened as
// every module of ours is (io/module.h): from the program's own folders only.
namespace Printing {

// Runs `job`; Unavailable, with the reason, when the module cannot be
// loaded. The module stays loaded once it is.
PrintOutcome print(const PrintJob &job);
// A report's job: the program as its creator, the reports' A4 page layout,
// and the print dialog's stand-in when one is set.
PrintJob reportJob(QWidget *parent, const QString &docName,
                   std::function<bool(QPagedPaintDevice &)> paint);
// Runs `job` and tells the user, above the job's window, what kept it from
// printing `what` («спецификацию», «смету»); a cancel tells nothing.
void printAndTell(const PrintJob &job, const QString &what);

// What the module gives for the program of its own version.
struct Part
{
    PrintOutcome (*run)(const PrintJob &job);
};

// The module's entry point, in C so that it is found by its plain name.
inline constexpr char PartEntry[] = "oblinor_print_part";

} // namespace Printing
