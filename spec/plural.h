// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The Russian form of a noun after a number: «1 рубль», «2 рубля», «5 рублей»,
// and «11 рублей», «21 рубль», «112 рублей». The one rule for every count the
// program writes.
namespace Plural {

enum class Form {
    One,  // after 1, 21, 101… but not 11, 111
    Few,  // after 2–4, 22–24… but not 12–14
    Many, // after 0, 5–20, 25–30… and 11–14
};

// The form after `count` (its magnitude, for a negative one).
Form russian(std::int64_t count);

// The one of the three forms that `count` takes.
template<typename T>
T pick(std::int64_t count, T one, T few, T many)
{
    switch (russian(count)) {
    case Form::One: return one;
    case Form::Few: return few;
    case Form::Many: break;
    }
    return many;
}

} // namespace Plural
