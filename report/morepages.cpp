// SPDX-License-Identifier: GPL-3.0-or-later
// The pages are painted: they live with the painting part, apart from the
// source, which the text reports share.
#include "report/source.h"

#include "report/estimatepage.h"
#include "report/facadespages.h"

QList<ReportPage> Report::morePagesOf(const Source &source)
{
    QList<ReportPage> pages;
    if (!source.facades.isEmpty())
        // The house's totals stand in the sheet's inputs block already.
        pages += facadesPages(source.facades, source.inputs.values.InsulationThickness,
                              source.inputs.values.PanelLength, false);
    if (source.priced)
        pages += estimatePages(source.estimate);
    return pages;
}
