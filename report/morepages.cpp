// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/morepages.h"

#include "report/estimatepage.h"
#include "report/facadespages.h"

QList<ReportPage> Report::morePagesOf(const Source &source)
{
    QList<ReportPage> pages;
    if (!source.facades.isEmpty())
        pages += facadesPages(source.facades, source.inputs.values.InsulationThickness,
                              source.inputs.values.PanelLength);
    pages += estimatePages(source.estimate); // none unless it is priced
    return pages;
}
