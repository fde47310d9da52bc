// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/formdxf.h"
#include "report/reportinputs.h"
#include "spec/calculation.h"
#include "spec/estimate.h"
#include "spec/project.h"

#include "spec/result.h"
#include <optional>

#include <QByteArray>
#include <QDate>
#include <QList>

// What every document of a run is made from, the window's and the command
// line's alike: the project as it stands on the day the document is made.
// Each document is built from one of these, then saved.
namespace Report {

struct Source
{
    SpecTable table;
    Calculation::Explanations explanations{};
    ReportInputs inputs; // the page's inputs block, dated
    PriceList prices;
    // Positions priced only when the calculation completed; the documents
    // carry it when it is priced (Estimate::isPriced).
    Estimate estimate;
    ProjectHeader header;
    // The facades the table was calculated from, with the house's thickness
    // and panel length; none when the six values were the source.
    QList<Facade> facades;
    // Their panel layout and cutting plan; none unless they were the source
    // (or the house is too big to lay out).
    std::optional<Layout::HouseLayout> layout{};
    QString layoutFailure{}; // why there is none, when the facades were the source
    // The user's number format, which the project's texts are written in.
    NumberFormat format{};
};

Source sourceOf(const Project &project, QDate date);

// The sheet of the DXF report, drawn on a canvas of its own.
FormDXF sheetOf(const Source &source);

// The facades' DXF, drawn from the facades the calculation used on its own
// sheet; refused, with the reason, when the six values were its source or
// none ran.
Result<QByteArray> facadesDxfOf(const Source &source);

} // namespace Report
