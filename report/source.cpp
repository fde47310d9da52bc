// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/source.h"

#include "report/facadesdxf.h"
#include "report/specreport.h"

#include <QBuffer>

// Freezes a project into one Source and makes drawings from it. sourceOf() reads the project once;
// sheetOf() and facadesDxfOf() then work from the Source alone, each on a canvas of its own.
Report::Source Report::sourceOf(const Project &project, QDate date)
{
    Source source{.table = project.table(),
                  .explanations = project.explanations(),
                  .inputs = {},
                  .prices = project.prices(),
                  .estimate = project.estimate(date),
                  .header = project.header(),
                  .facades = project.calculatedFacades()};
    source.format = project.numberFormat();
    // The inputs block formats its values with its own copy, which must match source.format or one
    // document would mix two number formats.
    source.inputs.format = project.numberFormat();
    source.inputs.state = project.outcome();
    if (project.layout())
        source.layout = project.layout().value();
    else
        source.layoutFailure = project.layout().failure().reason;
    source.inputs.values = project.calculatedInputs();
    source.inputs.date = date;
    source.inputs.failure = project.failureReason();
    source.inputs.object = project.header().object;
    // Without facades the house stays unset, and shownValues() falls back to the input fields.
    if (!source.facades.isEmpty())
        source.inputs.house = Facades::totals(source.facades, source.format);
    return source;
}

FormDXF Report::sheetOf(const Source &source)
{
    FormDXF canvas;
    drawSpecificationReport(canvas, source.table);
    return canvas;
}

Result<QByteArray> Report::facadesDxfOf(const Source &source)
{
    if (source.facades.isEmpty())
        return Failure{QString(), QStringLiteral("в проекте нет фасадов, по которым ведётся расчёт")};
    FormDXF canvas;
    // The DXF is written to memory, so a failed write returns its reason and no partial bytes.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (const Result<> written = writeFacadesDxf(
            canvas, source.facades, source.inputs.values.InsulationThickness,
            source.inputs.values.PanelLength, source.format, buffer);
        !written)
        return written.failure();
    return buffer.data();
}
