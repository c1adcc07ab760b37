// Little-endian words in bytes, as the bitmap, icon and image-list file formats store
// them. The readers read exactly the word's bytes: the caller checks that they exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

constexpr uint16_t ReadLE16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The word at `at` of bytes held in a string.
inline uint16_t ReadLE16(std::string_view bytes, size_t at)
{
    return ReadLE16(reinterpret_cast<const uint8_t*>(bytes.data() + at));
}

inline uint32_t ReadLE32(std::string_view bytes, size_t at)
{
    return ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data() + at));
}

inline void AppendLE16(std::string& out, uint16_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8));
}

inline void AppendLE32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char(value >> shift & 0xFF));
}

}
