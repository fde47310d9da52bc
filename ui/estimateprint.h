// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Project;
class QWidget;

// The customer's estimate alone on a printer (its pages, then the facades'
// sketches when they were the source), as «Сохранить смету в PDF…» writes
// it: the print dialog, then the pages; a failure, or no printer, told in a
// message box over `parent`. With nothing priced nothing is printed and the
// box says why. What the estimate window's print button calls.
void printEstimate(QWidget *parent, const Project &project);
