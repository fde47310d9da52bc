// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/source.h"

#include "report/specreport.h"

// Gathers from the project all that the documents of a run need, so that they are built from one
// snapshot; sheetOf() then draws the snapshot's table on a fresh canvas.
Report::Source Report::sourceOf(const Project &project, QDate date)
{
    Source source{.table = project.table(),
                  .explanations = project.explanations(),
                  .inputs = {},
                  .prices = project.prices(),
                  .estimate = project.estimate(),
                  .header = project.header(),
                  .facades = project.calculatedFacades(),
                  .priced = !project.prices().isEmpty()};
    // The project's outcome is mapped case by case to the block's own state, which decides its
    // notes and whether values are shown.
    switch (project.outcome()) {
    case Project::Outcome::NotCalculated:
        source.inputs.state = ReportInputs::State::NotCalculated;
        break;
    case Project::Outcome::Completed: source.inputs.state = ReportInputs::State::Calculated; break;
    case Project::Outcome::Failed: source.inputs.state = ReportInputs::State::Failed; break;
    }
    source.inputs.values = project.calculatedInputs();
    source.inputs.date = date;
    source.inputs.failure = project.failureReason();
    source.inputs.object = project.header().object;
    // Set only when there are facades: a filled `house` makes shownValues() list the totals in
    // place of the input fields.
    if (!source.facades.isEmpty())
        source.inputs.house = Facades::totals(source.facades);
    return source;
}

FormDXF Report::sheetOf(const Source &source)
{
    FormDXF canvas;
    drawSpecificationReport(canvas, source.table);
    return canvas;
}
