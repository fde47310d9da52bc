/*
 * Settles control characters before asking CodePage::byteOf(), so a tab or line feed becomes a
 * space.
 */
#include "drawing/codepage.h"

#include "spec/codepage.h"

char windows1251Byte(char16_t unit)
{
    if (unit < 0x20 || unit == 0x7F)
        return ' ';
    const int byte = CodePage::byteOf(unit);
    if (byte == CodePage::Dropped)
        return 0;
    return byte == CodePage::Lacks ? '?' : char(byte);
}
