// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace Cli {

// The tool's message handler. Standard error carries the tool's own
// messages; Qt's passing notes (a missing XDG_RUNTIME_DIR and the like)
// would read as failures and are dropped. A critical or fatal message, and
// a warning of the display platform's («qt.qpa…»: what explains a platform
// that cannot start), are written.
void dropQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace Cli
