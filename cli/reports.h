// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/source.h"
#include "spec/catalogue.h"
#include "spec/estimate.h"
#include "spec/pricelist.h"
#include "spec/result.h"

#include <QDate>

#include <optional>
#include <span>

class FormDXF;
class QIODevice;

// The files oblinor-cli writes beside the table. Each kind is one entry:
// its option, how messages and the help name it, and its writer. Adding a
// kind here gives it the option, its checks (empty path, one path for two
// outputs, the input file as output) and its place in the commit order.
namespace Cli {

// What every report is made from: the document, as the window's reports
// make theirs, and its sheet drawn.
struct ReportSource
{
    const Report::Source &document;
    const FormDXF &canvas; // the specification sheet, drawn
};

struct ReportKind
{
    const char *option; // --dxf
    const char *what; // "чертёж": «не удаётся записать чертёж «…»»
    const char *help; // the help's description; a line break per line
    // Writes the whole report; a failure without a device error says why.
    Result<> (*write)(const ReportSource &source, QIODevice &device);
    // Why the document cannot be made of this source at all, which is the
    // request's fault, not the file's; none when it can. May be null.
    std::optional<QString> (*unavailable)(const Report::Source &source) = nullptr;
};

std::span<const ReportKind> reportKinds();

} // namespace Cli
