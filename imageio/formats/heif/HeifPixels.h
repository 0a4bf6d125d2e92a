#pragma once
// Decoded HEIF and AVIF samples into the buffer's 8-bit blue, green, red: deeper samples rounded,
// an HDR transfer mapped to an ordinary picture, alpha into the picture's alpha channel.
#include <cstdint>
#include <vector>

namespace velorin {

enum class THdrTransfer : uint8_t { None, Pq, Hlg };

// A code value of `bits` bits (8 to 16) as 8 bits, rounded to the nearest: value * 255 / (2^bits - 1).
uint8_t To8Bits(uint32_t value, int bits);

// Every code value of `bits` bits to its 8-bit output: rounded for an ordinary transfer; for PQ
// and HLG the light it stands for, mapped onto an ordinary picture's range (diffuse white, 203
// cd/m², at 0.85 of it, brighter light rolled off below 1) and encoded with the sRGB curve.
std::vector<uint8_t> SampleTable(int bits, THdrTransfer transfer);

// One row of interleaved red, green, blue (and alpha when `alpha` is given) samples, 8-bit or, for
// more bits, 16-bit little-endian, into `bgr` through the table and into `alpha` rounded.
void ConvertRow(const uint8_t* samples, int bits, int32_t width, const std::vector<uint8_t>& table, uint8_t* bgr,
                uint8_t* alpha = nullptr);

}  // namespace velorin
