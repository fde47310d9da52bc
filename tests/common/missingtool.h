// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/hosttool.h"

#include <QString>
#include <QTest>

// A reader or a font a test needs is not on this machine. A developer's own
// run skips with the reason; CI (CI=true) fails instead, so that a machine
// which lost a tool cannot pass. Under Wine the readers are the Linux host's,
// which the Linux suite has required already, and the Windows suite keeps
// its skips.
namespace MissingTool {

inline bool fails()
{
    return qEnvironmentVariable("CI") == QLatin1String("true") && !HostTool::underWine();
}

} // namespace MissingTool

#define OBLINOR_SKIP_MISSING(reason) \
    do { \
        const QString missingReason = (reason); \
        if (MissingTool::fails()) \
            QFAIL(qPrintable(missingReason + QStringLiteral(" (CI=true: a missing reader fails)"))); \
        QSKIP(qPrintable(missingReason)); \
    } while (false)
