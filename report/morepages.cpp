// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/morepages.h"

#include "report/estimatepage.h"
#include "report/facadespages.h"
#include "report/layoutpages.h"

QList<ReportPage> Report::morePagesOf(const Source &source)
{
    QList<ReportPage> pages;
    if (!source.facades.isEmpty())
        // The house's totals stand in the sheet's inputs block already.
        pages += facadesPages(source.facades, source.inputs.values.InsulationThickness,
                              source.inputs.values.PanelLength, source.format, false);
    if (!source.facades.isEmpty() && source.layout)
        pages += layoutPages(source.facades, *source.layout,
                             source.table[0].cell(SpecColumn::Quantity).trimmed(), source.format);
    pages += estimatePages(source.estimate); // none unless it is priced
    return pages;
}
