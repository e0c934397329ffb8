// Whole numbers in the files' bytes: every file of the game stores them little-endian, the
// lowest byte first, in fields of 2, 4 or 8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace arvuri::storage {

// Appends the value's lowest `size` bytes.
inline void appendLE(platform::Bytes& out, std::uint64_t value, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// The field of `size` bytes at the offset; the caller has made sure the bytes are there.
inline std::uint64_t readLE(const platform::Bytes& bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < size; ++k) value |= std::uint64_t(bytes[offset + k]) << (8 * k);
    return value;
}

}  // namespace arvuri::storage
