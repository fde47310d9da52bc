// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/estimateprint.h"

#include "report/pdfdocument.h"
#include "report/source.h"
#include "spec/clock.h"
#include "ui/messagebox.h"
#include "ui/printing.h"

// Asks first whether the project yields an estimate for today, and if not shows the reason and
// stops before any print dialog. Otherwise a job goes to Printing, whose callback builds the
// source again, so it reads `project` by reference while the job runs.
void printEstimate(QWidget *parent, const Project &project)
{
    if (!Report::hasEstimate(Report::sourceOf(project, Clock::now().date()))) {
        MessageBox::show(
            parent, Notice{.text = QStringLiteral("Сметы нет: %1.").arg(Report::noEstimateReason()),
                           .icon = Notice::Icon::Information});
        return;
    }
    const PrintJob job = Printing::reportJob(
        parent, Report::estimateTitle(), [&project](QPagedPaintDevice &printer) {
            // As it stands once the printer is chosen, on the day it is printed.
            return bool(Report::printEstimate(printer, Report::sourceOf(project, Clock::now().date())));
        });
    Printing::printAndTell(job, QStringLiteral("смету"));
}
