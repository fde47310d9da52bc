// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Called by a test that links the sync shim: it keeps the linker from
// dropping the library (no other symbol of it is named), and says it is there.
extern "C" bool syncShimPresent();

// For a suite's initTestCase: fails it where the shim was not loaded.
#define REQUIRE_SYNC_SHIM() QVERIFY(syncShimPresent())
