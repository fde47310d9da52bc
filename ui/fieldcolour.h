// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// The input window's colour for a field whose text is not a number: red
// behind the text, the window's own base colour otherwise.
void colourField(QLineEdit *edit, bool acceptable);

// Every other window's mark of a field that does not take its text (not a
// number, not a price, not a date): a red frame round a field that stays
// light, so that what was typed can still be read. Set only when it changes:
// a style sheet set again polishes the field again, which a keystroke cannot
// afford.
void markRefused(QLineEdit *edit, bool acceptable);
