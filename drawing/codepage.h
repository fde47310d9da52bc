#pragma once

// The byte a caption's UTF-16 unit becomes in the drawing's Windows-1251:
// - the code page's byte where it has the character;
// - '?' where it lacks it, and for every surrogate (a character beyond the
//   Basic Multilingual Plane is one high and one low surrogate; the writer
//   and the measuring both take the pair as one '?');
// - a space for a control character, so that no caption can break its line;
// - 0 for a format character that the encoder leaves out (zero-width
//   space, direction marks and the like): it is dropped.
char windows1251Byte(char16_t unit);
