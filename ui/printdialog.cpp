// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printdialog.h"

// Only the hook: nothing here needs QtPrintSupport, so the main window
// keeps it without linking that library (see printing.h).

namespace {
PrintDialog::Hook &hook()
{
    static PrintDialog::Hook instance;
    return instance;
}
} // namespace

void PrintDialog::setHook(Hook newHook) { hook() = std::move(newHook); }

const PrintDialog::Hook &PrintDialog::currentHook() { return hook(); }

Notice PrintDialog::noPrinterNotice()
{
    return Notice{.text = QStringLiteral("Принтер не найден"), .icon = Notice::Icon::Warning};
}
