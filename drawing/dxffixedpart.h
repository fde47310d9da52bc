#pragma once

#include <span>

// One group of a DXF file: the code and its value as it is written (an
// integer group's value unpadded; the writer pads it).
struct DxfGroup
{
    int code;
    const char *value;
};

// The HEADER, TABLES and BLOCKS sections and the opening of ENTITIES: the
// same in every drawing, whatever it holds and whenever it is written.
std::span<const DxfGroup> dxfFixedPart();
