// Widening narrow colour channels (the 5 and 6 bit fields of 16-bit pixels,
// the few bits of odd masks) to eight bits.
#pragma once

#include <cstdint>

// Widens a value of `bits` bits (1 to 32) to eight bits. Narrow values repeat
// their bits (5 bits abcde become abcdeabc, so 0 stays 0 and 31 becomes 255,
// as other decoders give); wider ones keep their top eight bits.
inline uint8_t WidenChannel(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
  uint32_t wide = 0;
  int filled = 0;
  for (; filled < 8; filled += bits) wide = (wide << bits) | value;
  return static_cast<uint8_t>(wide >> (filled - 8));
}
