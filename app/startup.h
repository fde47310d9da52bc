// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/loadform.h"
#include "io/translations.h"

#include <QString>

#include <memory>
#include <optional>

class Form1;

// What the splash needs before its first paint, after the application object
// is made: the title and version it shows and the one font for windows,
// menus, message boxes and dialogs.
void prepareSplash();

// The rest of what the program sets up once, which no text of the splash
// needs: the windows' icon, the fonts shipped beside the program (the PDF's
// page is set in them), Qt's Russian texts and our translations of the few it
// lacks. A second call does nothing.
void prepareAfterSplash();

// Both, for whoever needs all of it before any window.
void prepareApplication();

// The project file the command line names, to be opened once the main
// window shows: the one argument ending in «.oblinor» (in any case) when it
// names a regular file; none when no argument or more than one does.
std::optional<QString> projectToOpen(const QStringList &arguments);

// The program's start: the splash screen first, with the rest of the set-up
// once it is on screen; once it has faded, the main window is made (which
// loads the table) and shown.
class Startup
{
public:
    // arguments: the command line after the program's name.
    explicit Startup(const QStringList &arguments);
    ~Startup();

    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Shows the splash; prepareAfterSplash() runs once its first picture is
    // on screen, or at the hand-over at the latest.
    void begin();

    LoadForm &splash() { return m_splash; }
    Form1 *mainWindow() const { return m_mainWindow.get(); }

private:
    // Declared first, so the splash, which refers to it, goes first.
    std::unique_ptr<Form1> m_mainWindow;
    LoadForm m_splash;
};
