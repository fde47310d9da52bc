// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printdialog.h"

#include "ui/messagebox.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

#ifdef Q_OS_WIN
    // The system's dialog returns at once, without a word, when there is no
    // printer at all (Qt's own elsewhere still offers printing to a file).
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        MessageBox::show(parent, Notice{.text = QStringLiteral("Принтер не найден"),
                                        .icon = Notice::Icon::Warning});
        return false;
    }
#endif
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // The report is one page: there is no range to choose from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialog::setHook(Hook newHook) { hook() = std::move(newHook); }
