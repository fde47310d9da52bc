// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Called by a test that links the sync shim: it keeps the linker from
// dropping the library (no other symbol of it is named), and says it is there.
extern "C" bool syncShimPresent();

// Whether the system's syncs can be wrapped at all (not on Windows).
#ifdef _WIN32
inline constexpr bool SyncShimPossible = false;
#else
inline constexpr bool SyncShimPossible = true;
#endif
