// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printjob.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>

// The one system test here is Qt's own platform split: Qt's QPrintDialog is
// Windows' own dialog there. This file is the print module's, which links
// QtPrintSupport and nothing of ours, so it cannot ask the platform file.
#ifdef Q_OS_WIN
#include <QPrinterInfo>
#endif

PrintOutcome runPrintJob(const PrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.docName);
    printer.setCreator(job.creator);
    printer.setPageLayout(job.layout); // the dialog offers the page it will get
    const PrintChoice choice = job.hook
                                   ? (job.hook(printer) ? PrintChoice::Print : PrintChoice::Cancel)
                                   : showPrintDialog(job.parent, printer);
    if (choice == PrintChoice::NoPrinter)
        return {PrintOutcome::Status::NoPrinter, QString()};
    if (choice == PrintChoice::Cancel)
        return {};
    if (job.paint(printer))
        return {PrintOutcome::Status::Printed, QString()};
    // The printer tells no reason; the user can at least tell where it went.
    return {PrintOutcome::Status::Failed,
            printer.outputFileName().isEmpty()
                ? QStringLiteral("на принтере «%1»").arg(printer.printerName())
                : QStringLiteral("в файл «%1»").arg(QDir::toNativeSeparators(printer.outputFileName()))};
}

PrintChoice showPrintDialog(QWidget *parent, QPrinter &printer)
{
#ifdef Q_OS_WIN
    // The system's dialog returns at once, without a word, when there is no
    // printer at all (Qt's own elsewhere still offers printing to a file).
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return PrintChoice::NoPrinter;
#endif
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // The report is one page: there is no range to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted ? PrintChoice::Print : PrintChoice::Cancel;
}
