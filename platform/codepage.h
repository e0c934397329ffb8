// Text in the program's 8-bit code page, Windows-1252: names and dates in the hall of fame are
// stored one byte per character. In memory all text is UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace arvuri::platform {

// UTF-8 to Windows-1252, one byte per character. A character the code page lacks becomes '?',
// one per character, as Windows' own conversion writes it (never the control byte 0x1A);
// malformed UTF-8 becomes '?' too.
std::vector<std::uint8_t> toWindows1252(const std::string& utf8);

// Windows-1252 to UTF-8. Every byte has a character; the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same number.
std::string fromWindows1252(std::span<const std::uint8_t> bytes);

}  // namespace arvuri::platform
