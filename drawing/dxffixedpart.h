// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

// The values of the fixed part that follow what the drawing holds.
enum class DxfComputed : std::uint8_t {
    None,
    // $EXTMIN and $EXTMAX: the box around every line and every text.
    ExtentsMinX,
    ExtentsMinY,
    ExtentsMaxX,
    ExtentsMaxY,
    // The active view: the box's centre, its height with a margin, and
    // its width over its height.
    ViewCentreX,
    ViewCentreY,
    ViewHeight,
    ViewAspect,
    // $HANDSEED: above the last entity's handle, and never below the value
    // given, which is the sheet's own.
    HandleSeed,
};

// One group of a DXF file: the code and its value as it is written (an
// integer group's value unpadded; the writer pads it), or, where the value
// is null, which of the drawing's values the writer puts there.
struct DxfGroup
{
    int code;
    const char *value;
    DxfComputed computed = DxfComputed::None;
};

// The HEADER, TABLES and BLOCKS sections and the opening of ENTITIES: the
// same in every drawing, whatever it holds and whenever it is written, but
// for the extents and the active view.
std::span<const DxfGroup> dxfFixedPart();
