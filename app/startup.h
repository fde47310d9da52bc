// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/loadform.h"
#include "io/translations.h"

#include <QString>

#include <memory>

class Form1;

// What the program sets up once, after the application object is made and
// before any window: the title and version, Qt's Russian texts (with our
// translations of the few it lacks) and the one font for windows, menus,
// message boxes and dialogs.
void prepareApplication();

// The program's start: the splash screen first; once it has faded, the main
// window is made (which loads the table) and shown.
class Startup
{
public:
    // arguments: the command line after the program's name.
    explicit Startup(const QStringList &arguments);
    ~Startup();

    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    void begin() { m_splash.show(); }

    LoadForm &splash() { return m_splash; }
    Form1 *mainWindow() const { return m_mainWindow.get(); }

private:
    // Declared first, so the splash, which refers to it, goes first.
    std::unique_ptr<Form1> m_mainWindow;
    LoadForm m_splash;
};
