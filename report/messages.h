// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "io/savefile.h"
#include "spec/notice.h"
#include "spec/result.h"

#include <QString>

// What the user is told about a report once it is written or refused; the
// windows show these, the command line prints their failures.
namespace Report {

// The DXF drawing: where it went, or why it did not; a warning when it went
// there but its folder could not be synced.
Notice drawingNotice(const Result<Saved> &written);

// The failed report command's notice, with the question whether to save the
// drawing elsewhere: asked when the report folder does not exist.
Notice elsewhereQuestion(const Notice &failed);

// The PDF document saved to `path`, or why not; a warning as for the drawing.
Notice pdfNotice(const QString &path, const Result<Saved> &saved);

// The workbook saved to `path`, or why not; a warning as for the drawing.
Notice workbookNotice(const QString &path, const Result<Saved> &saved);

// "1 строка", "3 строки", "1004 строки", "186 402 марки": the count, grouped
// by threes from five digits on, and the noun's form for it (`one`, `few` and `many` as for 1, 2
// and 5).
QString countText(qsizetype count, const char *one, const char *few, const char *many);

// A reason (which the program writes to go inside a sentence: «нет прав на
// запись…») as a sentence of its own, on the line after a file's name: its
// first letter a capital.
QString asSentence(const QString &reason);

// The count of marks a price list has that the catalogue lacks, for a warning.
QString markCount(qsizetype count);

} // namespace Report

namespace Report {
// A file saved to `path`: `done` and where it is, the warning of a folder
// that could not be synced, or `failed` (with %1 the path, %2 the reason).
Notice savedNotice(const QString &path, const Result<Saved> &saved, const QString &failed,
                   const QString &done);
// The project file saved to `path`, or why not; a warning as for the drawing.
Notice projectNotice(const QString &path, const Result<Saved> &saved);
// The price list saved to `path`, or why not.
Notice priceListNotice(const QString &path, const Result<Saved> &saved);
// Why the project file at `failure.path` was not opened.
Notice projectOpenFailed(const Failure &failure);
} // namespace Report
