// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spec/estimate.h"

#include <QString>

#include <QtCore/qnamespace.h>

// The estimate as a table is shown: across which side of a framed column a
// field stands, and its grid as the clipboard takes it.
namespace EstimateTable {

// Numbers to the right, the name to the left, short texts centred: the
// window's columns and the page's.
Qt::Alignment alignment(Estimate::Field field);

// Estimate::grid() with tabs and CR LF, and as an HTML table (TableText's).
QString plainText(const Estimate &estimate);
QString html(const Estimate &estimate);

} // namespace EstimateTable
