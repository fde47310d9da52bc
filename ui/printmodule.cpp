// SPDX-License-Identifier: GPL-3.0-or-later
// The print module: QtPrintSupport and the code that needs it, loaded by the
// program at its first print (see printing.h).
#include "ui/printing.h"

extern "C" Q_DECL_EXPORT void oblinorRunPrintJob(const PrintJob &job, PrintOutcome &outcome)
{
    outcome = runPrintJob(job);
}

// The program looks the entry up by this name and calls it through this type.
static_assert(std::is_same_v<decltype(&oblinorRunPrintJob), PrintEntry>);
