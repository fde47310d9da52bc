// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/source.h"

#include "report/estimatepage.h"
#include "report/specreport.h"

Report::Source Report::sourceOf(const Project &project, QDate date)
{
    Source source{.table = project.table(),
                  .explanations = project.explanations(),
                  .inputs = {},
                  .estimate = project.estimate(),
                  .header = project.header(),
                  .priced = !project.prices().isEmpty()};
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
    return source;
}

FormDXF Report::sheetOf(const Source &source)
{
    FormDXF canvas;
    drawSpecificationReport(canvas, source.table);
    return canvas;
}

QList<ReportPage> Report::morePagesOf(const Source &source)
{
    return source.priced ? estimatePages(source.estimate) : QList<ReportPage>();
}
