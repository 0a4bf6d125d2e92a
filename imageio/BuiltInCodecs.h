#pragma once
// The codecs behind the registry's built-in formats, one row each: how the I/O component loads and
// saves a file of the format and how the probe reads its size. The registry's row of the same type
// code holds the extensions; loads, saves and probes all find their codec through it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/FileFormatRegistry.h"
#include "imageio/EncoderSettings.h"
#include "imageio/ImageProbe.h"
#include "imageio/ProgressContext.h"
#include "imageio/QualitySearch.h"
#include "imageio/io/Stream.h"

namespace velorin {

class TImageIO;

// Decode the stream into the component's buffer and parameters, or encode them into the stream;
// bad data sets the context's abort flag (imageio/README.md).
using TCodecLoad = void (*)(TImageIO& io, TStream& stream, TProgressContext& context);
using TCodecSave = void (*)(TImageIO& io, TStream& stream, TProgressContext& context);
// Fills the probe's size (and a JPEG's cost) from the first bytes; leaves it 0 when they do not read.
using TCodecProbe = void (*)(TStream& stream, TImageProbe& probe);
// Puts the settings the writer takes into the parameters it reads them from.
using TCodecSettings = void (*)(TIOParams& params, const TEncoderSettings& settings);
// A lossy writer's encode of the component's picture at a quality into memory; bad data sets the
// context's abort flag.
using TCodecEncodeAt = void (*)(TImageIO& io, int32_t quality, std::vector<uint8_t>& bytes, TProgressContext& context);
// A writer's own search for its file within maxBytes, from the quality its settings chose; without
// one a lossy writer's file is searched by EncodeWithinByQuality over its EncodeAt.
using TCodecEncodeWithin = TQualitySearchResult (*)(TImageIO& io, int64_t maxBytes, std::vector<uint8_t>& bytes,
                                                    TProgressContext& context);

struct TBuiltInCodec {
    int32_t TypeCode;
    size_t ReadAhead;  // the buffer a load reads the file through
    TCodecLoad Load;
    TCodecSave Save;
    TCodecProbe Probe;
    TCodecSettings Settings;  // null: the writer takes none of the settings
    TCodecEncodeAt EncodeAt;  // null for a lossless writer
    TCodecEncodeWithin EncodeWithin;
    bool HasQuality() const { return EncodeAt != nullptr; }
};

// The codec of a built-in registry entry; null for external formats and for built-in ones that
// have no codec here (their loads and saves are refused).
const TBuiltInCodec* FindBuiltInCodec(const TFileFormatInfo& entry);
const TBuiltInCodec& JpegCodec();
// The codec of a format by its type code; null as FindBuiltInCodec.
const TBuiltInCodec* FindCodecByType(int32_t typeCode);
// Puts the settings the format's writer takes where it reads them; nothing for one that takes none.
void ApplyEncoderSettings(TIOParams& params, int32_t typeCode, const TEncoderSettings& settings);
// Whether the format's writer keeps a picture's alpha channel (PNG, TIFF, WebP, AVIF); the others
// write the colours alone.
bool WriterKeepsAlpha(int32_t typeCode);
// The format a file name's extension names: its type code, 0 for none.
int32_t TypeCodeOfName(const std::string& fileName);

}  // namespace velorin
