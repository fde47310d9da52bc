// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printing.h"

#include "io/module.h"

PrintOutcome Printing::print(const PrintJob &job)
{
    // Asked once: a module that would not load does not load on the next try either.
    static const Result<const void *> part = Module::open(QStringLiteral(OBLINOR_PRINT_MODULE),
                                                          PartEntry);
    if (!part)
        return {PrintOutcome::Status::Unavailable, part.failure().reason};
    return static_cast<const Part *>(part.value())->run(job);
}
