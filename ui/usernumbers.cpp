// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/usernumbers.h"

#include <QLocale>

NumberFormat userNumberFormat() { return NumberFormat::of(QLocale()); }
