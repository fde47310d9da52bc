// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/identity.h"

#include "spec/version.h"
#include "ui/appicon.h"

#include <QApplication>
#include <QVersionNumber>

// Stores the program's identity in Qt's application-wide properties; LoadForm's constructor reads
// its title and version from there, so this must run before the splash is built.
void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Облинор"));
    // Dotted text, such as 1.2.3, which LoadForm parses back with QVersionNumber::fromString.
    QCoreApplication::setApplicationVersion(
        QVersionNumber(OBLINOR_VERSION_MAJOR, OBLINOR_VERSION_MINOR, OBLINOR_VERSION_PATCH).toString());
    // Ties the windows to the menu entry on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(OBLINOR_APP_ID));
}

void setApplicationWindowIcon() { QApplication::setWindowIcon(applicationIcon()); }
