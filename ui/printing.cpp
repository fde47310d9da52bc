// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printing.h"

#include "drawing/pdfreport.h"
#include "io/module.h"
#include "report/specreport.h"
#include "ui/messagebox.h"
#include "ui/printdialog.h"

// Hands print jobs to a module loaded at the first print and turns the outcome into a message.
// reportJob() fills the job, print() runs it through the function the module gives, and
// printAndTell() adds the message for the user.
PrintOutcome Printing::print(const PrintJob &job)
{
    // Asked once: a module that would not load does not load on the next try either.
    static const Result<const void *> part = Module::open(QStringLiteral(OBLINOR_PRINT_MODULE),
                                                          PartEntry);
    if (!part)
        return {PrintOutcome::Status::Unavailable, part.failure().reason};
    // The module's entry point returns the address of a static Part as a plain pointer, so this
    // cast must name the very type that the module exports.
    return static_cast<const Part *>(part.value())->run(job);
}

// The hook is copied into the job because the module looks for it there and does not ask
// PrintDialog.
PrintJob Printing::reportJob(QWidget *parent, const QString &docName,
                             std::function<bool(QPagedPaintDevice &)> paint)
{
    PrintJob job;
    job.parent = parent;
    job.docName = docName;
    job.creator = pdfCreator();
    job.layout = reportPageLayout();
    job.hook = PrintDialog::currentHook();
    job.paint = std::move(paint);
    return job;
}

void Printing::printAndTell(const PrintJob &job, const QString &what)
{
    const PrintOutcome outcome = print(job);
    // There is no default case, so a compiler can point out a Status added later and not handled
    // here.
    switch (outcome.status) {
    case PrintOutcome::Status::Printed:
    case PrintOutcome::Status::Cancelled: return;
    case PrintOutcome::Status::Failed:
        // With `what` as «смету» and a detail of «на принтере «X»», the text reads «Не удалось
        // напечатать смету на принтере «X».»
        MessageBox::show(
            job.parent,
            Notice{.text = QStringLiteral("Не удалось напечатать %1 %2.").arg(what, outcome.detail),
                   .icon = Notice::Icon::Stop});
        return;
    case PrintOutcome::Status::NoPrinter:
        MessageBox::show(job.parent, PrintDialog::noPrinterNotice());
        return;
    case PrintOutcome::Status::Unavailable:
        MessageBox::show(job.parent, Notice{.text = QStringLiteral("Печать недоступна: не загружается "
                                                                   "модуль печати (%1).")
                                                        .arg(outcome.detail),
                                            .icon = Notice::Icon::Stop});
        return;
    }
}
