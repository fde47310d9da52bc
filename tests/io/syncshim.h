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

// For a suite's initTestCase: skips it where the shim cannot be, fails it
// where the shim should be but was not loaded.
#define REQUIRE_SYNC_SHIM() \
    do { \
        if (!syncShimPresent() && !SyncShimPossible) \
            QSKIP("Windows flushes files inside its own DLL, which the sync shim cannot wrap"); \
        QVERIFY(syncShimPresent()); \
    } while (false)
