#include "imaging/PixelFormat.h"

namespace velorin {

namespace {
struct FormatInfo { int bits; int channels; const char* name; };
constexpr FormatInfo kFormats[] = {
    {0, 0, "pfNone"},   {1, 1, "pf1g"},    {8, 1, "pf8p"},     {8, 1, "pf8g"},
    {16, 1, "pfGray16"}, {24, 3, "pf24RGB"}, {32, 1, "pf32f"},   {32, 4, "pfCMYK"},
    {48, 3, "pfRGB48"}, {24, 3, "pfCIELab"}, {32, 4, "pfRGB32"},
};
const FormatInfo& Info(TPixelFormat f)
{
    unsigned i = static_cast<unsigned>(f);
    return kFormats[i < sizeof(kFormats) / sizeof(kFormats[0]) ? i : 0];
}
}  // namespace

int BitsPerPixelOf(TPixelFormat f) { return Info(f).bits; }
int ChannelCountOf(TPixelFormat f) { return Info(f).channels; }
int BytesPerPixelOf(TPixelFormat f) { return Info(f).bits % 8 == 0 ? Info(f).bits / 8 : 0; }
const char* PixelFormatName(TPixelFormat f) { return Info(f).name; }

}  // namespace velorin
