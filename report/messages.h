#pragma once

#include "io/result.h"
#include "spec/notice.h"

#include <QString>

// What the user is told about a report once it is written or refused; the
// windows show these, the command line prints their failures.
namespace Report {

// The DXF drawing: where it went, or why it did not.
Notice drawingNotice(const Result<QString> &written);

// The failed report command's notice, with the question whether to save the
// drawing elsewhere: asked when the report folder does not exist.
Notice elsewhereQuestion(const Notice &failed);

// The PDF document saved to `path`, or why not.
Notice pdfNotice(const QString &path, const Result<> &saved);

} // namespace Report
