// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon, from the same pictures the desktop's menu shows: one
// drawing rendered at every size, so that it stays sharp at any scale.
QIcon applicationIcon();
