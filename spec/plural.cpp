// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/plural.h"

Plural::Form Plural::russian(std::int64_t count)
{
    // The last two digits decide; the magnitude's, without overflowing at the
    // most negative count.
    const int lastTwo = int(count % 100 < 0 ? -(count % 100) : count % 100);
    const int last = lastTwo % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return Form::Many;
    if (last == 1)
        return Form::One;
    if (last >= 2 && last <= 4)
        return Form::Few;
    return Form::Many;
}
