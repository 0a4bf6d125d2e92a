#include "imageio/formats/heif/HeifPixels.h"

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

constexpr double kSdrWhite = 203.0;  // cd/m² of diffuse white in an HDR picture (ITU-R BT.2408)

// SMPTE ST 2084: a PQ signal to cd/m².
double PqToNits(double signal)
{
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32,
                     c3 = 2392.0 / 4096 * 32;
    const double p = std::pow(signal, 1.0 / m2);
    return 10000.0 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1.0 / m1);
}

// ITU-R BT.2100 HLG: a signal to scene light, then shown on a 1,000 cd/m² display (system gamma 1.2,
// applied per channel).
double HlgToNits(double signal)
{
    constexpr double a = 0.17883277, b = 1 - 4 * a, c = 0.55991073;
    const double scene = signal <= 0.5 ? signal * signal / 3 : (std::exp((signal - c) / a) + b) / 12;
    return 1000.0 * std::pow(scene, 1.2);
}

// Light relative to diffuse white onto 0..1: unchanged up to the knee, then rolling off
// exponentially towards 1 with the same slope at the knee, so diffuse white lands at 0.85 and
// highlights keep their order.
double RollOff(double light)
{
    constexpr double knee = 0.6;
    if (light <= knee) return light;
    return knee + (1 - knee) * (1 - std::exp(-(light - knee) / (1 - knee)));
}

double SrgbEncode(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace

uint8_t To8Bits(uint32_t value, int bits)
{
    const uint32_t max = (1u << bits) - 1;
    value = std::min(value, max);
    return static_cast<uint8_t>((value * 255u + max / 2) / max);
}

std::vector<uint8_t> SampleTable(int bits, THdrTransfer transfer)
{
    const uint32_t count = 1u << bits;
    std::vector<uint8_t> table(count);
    const double max = count - 1;
    for (uint32_t v = 0; v < count; ++v) {
        if (transfer == THdrTransfer::None) {
            table[v] = To8Bits(v, bits);
            continue;
        }
        const double nits = transfer == THdrTransfer::Pq ? PqToNits(v / max) : HlgToNits(v / max);
        const double encoded = SrgbEncode(RollOff(nits / kSdrWhite));
        table[v] = static_cast<uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255));
    }
    return table;
}

void ConvertRow(const uint8_t* samples, int bits, int32_t width, const std::vector<uint8_t>& table, uint8_t* bgr,
                uint8_t* alpha)
{
    const int channels = alpha ? 4 : 3;
    const uint32_t top = static_cast<uint32_t>(table.size() - 1);
    for (int32_t x = 0; x < width; ++x) {
        uint8_t rgba[4];
        for (int c = 0; c < channels; ++c) {
            uint32_t v;
            if (bits == 8) v = samples[static_cast<size_t>(x) * channels + c];
            else {
                const uint8_t* p = samples + (static_cast<size_t>(x) * channels + c) * 2;
                v = std::min<uint32_t>(p[0] | p[1] << 8, top);
            }
            // Alpha is never a light: only rounded.
            rgba[c] = c == 3 ? (bits == 8 ? static_cast<uint8_t>(v) : To8Bits(v, bits)) : table[v];
        }
        for (int c = 0; c < 3; ++c) bgr[static_cast<size_t>(x) * 3 + 2 - c] = rgba[c];
        if (alpha) alpha[x] = rgba[3];
    }
}

}  // namespace velorin
