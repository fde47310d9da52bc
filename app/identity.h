// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's title, version and icon, set once at start-up.
void setApplicationIdentity();
