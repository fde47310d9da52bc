// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printdialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
PrintDialog::Hook &hook()
{
    static PrintDialog::Hook instance;
    return instance;
}
} // namespace

bool PrintDialog::exec(QWidget *parent, QPrinter &printer)
{
    if (hook())
        return hook()(printer);

    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // The report is one page: there is no range to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialog::setHook(Hook newHook) { hook() = std::move(newHook); }
