#ifndef KIV_FUZZ_SMALLINTEGERNUDGE_H
#define KIV_FUZZ_SMALLINTEGERNUDGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Binary files open with counts, sizes and strides: small little-endian 32-bit
// integers, whose bounds are where off-by-one faults sit. Random byte changes
// rarely move exactly one of them by exactly one; these helpers do.

// Offsets (from `first` on) where four bytes read as a value in 1..SMALL_INTEGER_MAX.
std::vector<std::size_t> smallIntegerOffsets(std::uint8_t const* data, std::size_t size, std::size_t first);

// Adds +1 or -1 (by `choice`'s lowest bit) to the small integer picked by
// `choice` among those from `first` on. False when there is none.
bool nudgeSmallInteger(std::uint8_t* data, std::size_t size, std::size_t first, unsigned choice);

std::int32_t const SMALL_INTEGER_MAX = 1 << 16;

#endif
