// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/printjob.h"

// Printing, from the main window. QtPrintSupport comes with the print module,
// loaded at the first print and not at start, where that library was a few
// per cent of the time to the splash (a tenth under Wine). The module lies at
// a fixed place relative to the program's own file, lib/oblinor beside its
// folder on Linux and beside it on Windows, never found through the
// environment or the current folder.
namespace Printing {

// Runs `job`; Unavailable, with the system's reason, when the module cannot
// be loaded. The module stays loaded once it is.
PrintOutcome print(const PrintJob &job);

// The module's file, where the program looks for it.
QString modulePath();

} // namespace Printing

// The module's one entry point, by this name.
#define OBLINOR_PRINT_ENTRY "oblinorRunPrintJob"
using PrintEntry = void (*)(const PrintJob &job, PrintOutcome &outcome);
