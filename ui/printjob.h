// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/printdialog.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// What the main window prints, told without a printer: the printer is made
// where QtPrintSupport is, which the program loads only for printing (see
// printing.h).
struct PrintJob
{
    QWidget *parent = nullptr;
    QString docName;
    QString creator;
    QPageLayout layout; // what the dialog offers
    // The dialog's stand-in, when one is set (PrintDialog::setHook()).
    PrintDialog::Hook hook;
    // Paints the pages once the printer is chosen; false when it could not.
    std::function<bool(QPagedPaintDevice &)> paint;
};

struct PrintOutcome
{
    // NoPrinter: on Windows, where the system's dialog would return at once
    // without a word, none is installed at all.
    enum class Status { Printed, Cancelled, Failed, NoPrinter, Unavailable };
    Status status = Status::Cancelled;
    // Failed: where it went, «на принтере «…»» or «в файл «…»»;
    // Unavailable: why printing could not even begin.
    QString detail;
};

enum class PrintChoice { Print, Cancel, NoPrinter };

// The printer made and set up, the dialog asked (or its stand-in), the pages
// painted. Not for the program's own call: Printing::print() reaches it.
PrintOutcome runPrintJob(const PrintJob &job);

// The print dialog itself, for `printer`. It says nothing itself: whoever
// asked tells the user there is no printer, with the message box of the
// program (the module's own would be no seam of the tests).
PrintChoice showPrintDialog(QWidget *parent, QPrinter &printer);
