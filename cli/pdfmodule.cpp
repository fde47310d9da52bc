// SPDX-License-Identifier: GPL-3.0-or-later
// The module oblinor-cli opens for a PDF: the linked part behind one plain
// name, given only to the program of the same version.
#include "cli/pdfpart.h"
#include "spec/version.h"

#include <cstring>

extern "C" Q_DECL_EXPORT const void *oblinor_cli_pdf_part(const char *version)
{
    return std::strcmp(version, OBLINOR_VERSION) == 0
               ? static_cast<const void *>(&Cli::linkedPdfPart())
               : nullptr;
}
