// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/money.h"

#include <QString>

// An amount as Russian estimates and invoices spell it out: the roubles in
// words, the kopecks in two digits, the first letter a capital:
// «Сто девяносто четыре тысячи триста пятьдесят три рубля 13 копеек».
namespace AmountInWords {

// For 0 up to Money::Max; empty for anything outside it.
QString text(Kopecks amount);

// The roubles alone, in lower case: «одна тысяча один»; "ноль" for 0.
QString roubles(std::int64_t whole);

} // namespace AmountInWords
