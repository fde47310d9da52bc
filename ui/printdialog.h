// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/messagebox.h"

#include <functional>

class QPrinter;
class QWidget;

// The print dialog of the main window goes through here, so that a test can
// answer it and send the printout to a file of its own.
class PrintDialog
{
public:
    // Shows the print dialog for `printer`. True when the user chose to
    // print; the printer is then set up as chosen. On Windows, with no
    // printer installed, says «Принтер не найден» instead.
    static bool exec(QWidget *parent, QPrinter &printer);

    // With a hook set, no dialog is shown: the hook sets the printer up, or
    // cancels by returning false.
    using Hook = std::function<bool(QPrinter &)>;
    static void setHook(Hook hook);
    // The hook set, if any: the main window's printing passes it on.
    static const Hook &currentHook();

    // What the user is told when there is no printer at all (Windows).
    static Notice noPrinterNotice();
};
