// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/estimate.h"

#include <QString>

#include <QtCore/qnamespace.h>

// How the estimate is shown as a table: the side of its column a field
// stands on, and its grid as the clipboard takes it.
namespace EstimateTable {

// Numbers to the right, the name to the left, short texts centred, in the
// window's columns and the page's.
Qt::Alignment alignment(Estimate::Field field);

// Estimate::grid() with tabs and CR LF, and as an HTML table (TableText's).
QString plainText(const Estimate &estimate);
QString html(const Estimate &estimate);

} // namespace EstimateTable
