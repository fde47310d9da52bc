#pragma once

// Called by a test that links the sync shim: it keeps the linker from
// dropping the library (no other symbol of it is named), and says it is there.
extern "C" bool syncShimPresent();
