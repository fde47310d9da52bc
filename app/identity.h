// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's title and version and its desktop entry's name, set once at
// start-up, before the first window.
void setApplicationIdentity();

// The windows' icon. The splash shows none (it has no task bar button), so
// it can wait until the splash is on screen.
void setApplicationWindowIcon();
