// SPDX-License-Identifier: GPL-3.0-or-later
// Apart from the hook (printdialog.cpp): this needs QtPrintSupport, which only
// a caller of its own links in.
#include "ui/messagebox.h"
#include "ui/printdialog.h"
#include "ui/printjob.h"

bool PrintDialog::exec(QWidget *parent, QPrinter &printer)
{
    if (const Hook &hook = currentHook())
        return hook(printer);
    switch (showPrintDialog(parent, printer)) {
    case PrintChoice::Print: return true;
    case PrintChoice::Cancel: return false;
    case PrintChoice::NoPrinter: MessageBox::show(parent, noPrinterNotice()); return false;
    }
    return false;
}
