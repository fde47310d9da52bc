// SPDX-License-Identifier: GPL-3.0-or-later
// The print module: QtPrintSupport and the code that needs it, loaded by the
// program at its first print (see printing.h), given only to the program of
// the same version.
#include "spec/version.h"
#include "ui/printing.h"

#include <cstring>

extern "C" Q_DECL_EXPORT const void *oblinor_print_part(const char *version)
{
    static constexpr Printing::Part part{runPrintJob};
    return std::strcmp(version, OBLINOR_VERSION) == 0 ? static_cast<const void *>(&part) : nullptr;
}
