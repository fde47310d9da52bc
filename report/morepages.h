// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/reportpage.h"
#include "report/source.h"

#include <QList>

// Painted pages, so they live in the painting library beside their pages,
// apart from the source the text reports share.
namespace Report {

// The pages after the sheet's: the facades' when they were the source, and
// their layout's when it was made, then the estimate's when priced; none
// otherwise, so that a report of six values without prices stays the one
// page it always was.
QList<ReportPage> morePagesOf(const Source &source);

} // namespace Report
