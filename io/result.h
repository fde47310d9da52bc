// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spec/result.h" // moved to spec/; kept for the includes not yet changed
