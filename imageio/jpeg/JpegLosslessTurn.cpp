#include "imageio/jpeg/JpegLosslessTurn.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

#include "imageio/jpeg/JfifDensity.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imaging/ImageTurn.h"

namespace velorin {

namespace {

int TransformFor(int orientation)
{
    switch (UprightTurn(orientation)) {
    case 2: return TJXOP_HFLIP;
    case 3: return TJXOP_ROT180;
    case 4: return TJXOP_VFLIP;
    case 5: return TJXOP_TRANSPOSE;
    case 6: return TJXOP_ROT90;
    case 7: return TJXOP_TRANSVERSE;
    case 8: return TJXOP_ROT270;
    default: return TJXOP_NONE;
    }
}

struct TransformerCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct BufferFreer {
    void operator()(unsigned char* bytes) const { tjFree(bytes); }
};

// The turned stream without any segment of the source: TurboJPEG handles libjpeg's errors inside
// itself and answers with -1, warnings included.
// Progressive when a save of the picture would be: the library writes sequential scans otherwise.
bool Transform(const std::vector<uint8_t>& source, int op, bool progressive, std::vector<uint8_t>& turned)
{
    const std::unique_ptr<void, TransformerCloser> handle(tjInitTransform());
    if (!handle) return false;
    tjtransform transform{};
    transform.op = op;
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE | (progressive ? TJXOPT_PROGRESSIVE : 0);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const int result = tjTransform(handle.get(), source.data(), source.size(), 1, &bytes, &size, &transform, 0);
    const std::unique_ptr<unsigned char, BufferFreer> owned(bytes);
    if (result != 0 || !bytes || size < 4) return false;
    turned.assign(bytes, bytes + size);
    return true;
}

uint16_t Load16BE(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

void Store16BE(uint8_t* p, unsigned v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

void AppendSegment(std::vector<uint8_t>& out, uint8_t code, const std::vector<uint8_t>& payload)
{
    const uint8_t head[4] = {0xFF, code, static_cast<uint8_t>((payload.size() + 2) >> 8),
                             static_cast<uint8_t>(payload.size() + 2)};
    out.insert(out.end(), head, head + 4);
    out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace

bool TurnJpegLosslessly(const std::vector<uint8_t>& source, int orientation, TIOParams& params, std::vector<uint8_t>& out)
{
    out.clear();
    std::vector<uint8_t> turned;
    if (TransformFor(orientation) == TJXOP_NONE || !Transform(source, TransformFor(orientation), params.JpegProgressive, turned))
        return false;
    if (turned[0] != 0xFF || turned[1] != 0xD8) return false;
    // The library's own start: SOI, then the JFIF and Adobe segments it writes as a compressor
    // would. The kept segments follow them, as in a save.
    size_t head = 2;
    while (head + 4 <= turned.size() && turned[head] == 0xFF && (turned[head + 1] == 0xE0 || turned[head + 1] == 0xEE)) {
        const size_t length = Load16BE(&turned[head + 2]);
        if (length < 2 || head + 2 + length > turned.size()) return false;
        uint8_t* payload = &turned[head + 4];
        if (turned[head + 1] == 0xE0 && length >= 2 + 14 && std::equal(payload, payload + 5, "JFIF")) {
            const TJfifDensity density = JfifDensityToWrite(params);  // as a save writes it
            payload[7] = density.unit;
            Store16BE(payload + 8, density.x);
            Store16BE(payload + 10, density.y);
        }
        head += 2 + length;
    }
    UpdateJpegMarkers(params);
    params.JpegMarkers.SortForWriting();
    out.assign(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(head));
    for (int32_t i = 0; i < params.JpegMarkers.Count(); ++i)
        if (params.JpegMarkers.Code(i) != 0xEE) AppendSegment(out, params.JpegMarkers.Code(i), params.JpegMarkers.Payload(i));
    out.insert(out.end(), turned.begin() + static_cast<std::ptrdiff_t>(head), turned.end());
    return true;
}

}  // namespace velorin
