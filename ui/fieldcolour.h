// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// The windows' one colour for a field whose text is not what the field takes
// (not a number, not a price): red behind the text, the window's own base
// colour otherwise.
void colourField(QLineEdit *edit, bool acceptable);
