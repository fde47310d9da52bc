// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// The calculation's expected results for chosen inputs, shared by every test
// that runs the calculation one way or another (the core, the windows, the
// command-line tool), so that all of them are held to the same figures.
namespace CalculationCases {

// Marks a quantity the calculation must not have touched.
inline const QString Before = QStringLiteral("<before>");

struct Case
{
    const char *tag;
    QList<double> inputs; // in input field order
    bool completes;
    const char *nameSuffix; // row 0's name after the prefix, full stop form
    QStringList expected;   // full stop and "e"; Before where the row keeps its text
};

inline QList<Case> all()
{
    const QString b = Before;
    // clang-format off
    return {
        {"defaults", {56, 0.1, 2, 3, 5.5, 3}, true, "3000",
         {"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "6", "18.67", "0.69", "0.69",
          "0.55", "449", "79", "1478", "83"}},
        {"facade area 0", {0, 0.1, 2, 3, 5.5, 3}, true, "3000",
         {"1", "0", "0", "4", "0", "0", "0", "6", "0", "0.69", "0.69", "0.55", "1", "4", "7",
          "21"}},
        {"panel length 2.5", {56, 0.1, 2, 3, 5.5, 2.5}, true, "2500",
         {"100", "5.6", "56", "86", "156.8", "18.67", "22.4", "6", "18.67", "0.69", "0.69",
          "0.55", "449", "86", "1559", "83"}},
        {"window perimeter 1: 0.125 goes to the even 0.12", {56, 0.1, 2, 3, 1, 3}, true, "3000",
         {"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "6", "18.67", "0.12", "0.12",
          "0.1", "449", "79", "1478", "66"}},
        {"corner count keeps its fraction", {56, 0.1, 2.5, 3, 5.5, 3}, true, "3000",
         {"83", "5.6", "56", "79", "149.33", "18.67", "18.67", "7.5", "18.67", "0.69", "0.69",
          "0.55", "449", "79", "1478", "83"}},
        {"negative inputs", {-56, -0.1, -2, -3, -5.5, -3}, true, "-3000",
         {"83", "5.6", "-56", "72", "-74.67", "18.67", "18.67", "6", "18.67", "-0.69", "-0.69",
          "0", "-447", "72", "-517", "44"}},
        // Row 15's q(11) / 0.3 term is large enough here to move the rounded count.
        {"window perimeter 10, insulation 0.4", {56, 0.4, 2, 3, 10, 3}, true, "3000",
         {"83", "22.4", "56", "79", "149.33", "18.67", "18.67", "6", "18.67", "1.25", "1.25",
          "2.5", "449", "79", "1478", "104"}},
        // Rows 5 and 11 read rounded (6.67 and 0.4) would give 38 in row 15.
        {"area 20, window perimeter 4", {20, 0.1, 2, 3, 4, 3}, true, "3000",
         {"30", "2", "20", "31", "53.33", "6.67", "6.67", "6", "6.67", "0.5", "0.5", "0.4", "161",
          "31", "533", "37"}},
        {"huge area stays in exponent form", {1e300, 0.1, 2, 3, 5.5, 3}, true, "3000",
         {"1.47492625368732e+300", "1e+299", "1e+300", "1.33333333333333e+300",
          "2.66666666666667e+300", "3.33333333333333e+299", "3.33333333333333e+299", "6",
          "3.33333333333333e+299", "0.69", "0.69", "0.55", "8e+300", "1.33333333333333e+300",
          "2.62654867256637e+301", "1.11111111111111e+300"}},
        {"finish height 0 fails in row 3", {56, 0.1, 2, 0, 5.5, 3}, false, "3000",
         {"82.5958702064897", "5.6", "56", b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"panel length 0 fails in row 0 after the name", {56, 0.1, 2, 3, 5.5, 0}, false, "0",
         {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"0/0 fails too", {0, 0.1, 2, 3, 5.5, 0}, false, "0",
         {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"overflow fails in row 3", {1e308, 0.1, 2, 3, 5.5, 3}, false, "3000",
         {"1.47492625368732e+308", "1e+307", "1e+308", b, b, b, b, b, b, b, b, b, b, b, b, b}},
    };
    // clang-format on
}

// The inputs of a case, given in input field order.
inline InputData inputsOf(const QList<double> &values)
{
    InputData inputs;
    for (int i = 0; i < InputData::FieldCount; ++i)
        inputs.field(i) = values[i];
    return inputs;
}

} // namespace CalculationCases
