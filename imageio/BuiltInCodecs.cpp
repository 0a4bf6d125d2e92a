#include "imageio/BuiltInCodecs.h"

#include "imageio/ContainerMetadataIO.h"
#include "imageio/ImageIO.h"
#include "imageio/formats/avif/AvifWriter.h"
#include "imageio/formats/heif/HeifReader.h"
#include "imageio/formats/webp/WebpReader.h"
#include "imageio/formats/webp/WebpWriter.h"
#include "imageio/formats/BmpCodec.h"
#include "imageio/formats/PngCodec.h"
#include "imageio/formats/PnmCodec.h"
#include "imageio/formats/TiffCodec.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegSizeSearch.h"
#include "imageio/jpeg/JpegWriter.h"
#include "imageio/metadata/ExifOrientation.h"

namespace velorin {

namespace {

using TStreamCodec = void (*)(TStream&, TImageBuffer&, TIOParams&, TProgressContext&);

void LoadJpeg(TImageIO& io, TStream& stream, TProgressContext& context)
{
    TJpegReadOptions options;
    options.KeepNativeFormat = io.IOParams().NativePixelFormat;
    // Adjusting the resolution afterwards needs the whole picture as stored.
    if (!io.AutoAdjustDPI) {
        options.RowConsumer = io.JpegRowConsumer;
        options.ScaleKeeps = io.JpegScaleKeeps;
    }
    options.Limits = io.JpegLimits;
    options.Cancel = io.JpegCancel;
    options.CmykThroughProfile = io.JpegCmykThroughProfile;
    options.HeaderOnly = io.JpegHeaderOnly;
    ReadJpegStream(stream, nullptr, *io.Buffer(), io.IOParams(), context, options);
}

void SaveJpeg(TImageIO& io, TStream& stream, TProgressContext& context)
{
    // The caller's buffer itself becomes 24-bit (a bitmap stays one), as callers of a JPEG save expect.
    TImageBuffer& image = *io.Buffer();
    if (image.PixelFormat() != pf24RGB && image.PixelFormat() != pf1g) image.SetPixelFormat(pf24RGB);
    UpdateJpegMarkers(io.IOParams());
    WriteJpegStream(stream, image, io.IOParams(), context);
}

void JpegSettings(TIOParams& params, const TEncoderSettings& settings)
{
    params.JpegQuality = settings.quality;
    if (settings.progressive) params.JpegProgressive = true;  // otherwise the source's mode is kept
    params.JpegSubsampling = settings.jpegSubsampling;
}

void EncodeJpegAtQuality(TImageIO& io, int32_t quality, std::vector<uint8_t>& bytes, TProgressContext& context)
{
    TImageBuffer& image = *io.Buffer();
    if (image.PixelFormat() != pf24RGB && image.PixelFormat() != pf1g) image.SetPixelFormat(pf24RGB);
    UpdateJpegMarkers(io.IOParams());
    io.IOParams().JpegQuality = quality;
    EncodeJpegAt(bytes, image, io.IOParams(), context);
}

// The thumbnail goes before any quality does.
TQualitySearchResult EncodeJpegWithinLimit(TImageIO& io, int64_t maxBytes, std::vector<uint8_t>& bytes,
                                           TProgressContext& context)
{
    return EncodeJpegWithin(bytes, *io.Buffer(), io.IOParams(), maxBytes, context);
}

void ProbeJpeg(TStream& stream, TImageProbe& probe)
{
    TImageBuffer none;
    TIOParams params;
    TProgressContext context;
    TJpegReadOptions options;
    options.HeaderOnly = true;
    options.ReadMetadata = false;
    options.ReadIccProfile = false;
    options.Cost = &probe.Jpeg;
    ReadJpegStream(stream, nullptr, none, params, context, options);
    if (!context.Aborted())
        probe.SetSize(static_cast<uint32_t>(params.ImageWidth), static_cast<uint32_t>(params.ImageHeight));
    probe.Orientation = MarkersOrientation(params.JpegMarkers);
}

// The other formats state a resolution only when they hold one; none leaves 0, which the load
// turns into the default.
template <TStreamCodec Read>
void LoadOther(TImageIO& io, TStream& stream, TProgressContext& context)
{
    io.IOParams().SetHorizontalDpi(0);
    io.IOParams().SetVerticalDpi(0);
    Read(stream, *io.Buffer(), io.IOParams(), context);
}

template <TStreamCodec Write>
void SaveOther(TImageIO& io, TStream& stream, TProgressContext& context)
{
    Write(stream, *io.Buffer(), io.IOParams(), context);
}

void ProbePng(TStream& stream, TImageProbe& probe)
{
    uint32_t width, height;
    if (ReadPngSize(stream, width, height)) probe.SetSize(width, height);
}

void ProbeBmp(TStream& stream, TImageProbe& probe)
{
    TBmpHeader header;
    if (!ReadBmpHeader(stream, header)) return;
    const int64_t height = header.Height;
    probe.SetSize(header.Width > 0 ? static_cast<uint64_t>(header.Width) : 0,
                  static_cast<uint64_t>(height < 0 ? -height : height));
}

void ProbePnm(TStream& stream, TImageProbe& probe)
{
    TPnmHeader header;
    if (ReadPnmHeader(stream, header)) probe.SetSize(header.Width, header.Height);
}

// HEIF, AVIF and WebP within the limits of a JPEG load; their metadata into the JPEG's members.
TDecodeLimits DecodeLimits(const TImageIO& io)
{
    TDecodeLimits limits;
    limits.MaxPixels = io.JpegLimits.MaxDecodePixels;
    limits.MaxMemory = io.JpegLimits.MaxDecodeMemory;
    return limits;
}

void LoadHeif(TImageIO& io, TStream& stream, TProgressContext& context)
{
    THeifInfo info;
    // The preview asks for the file's own thumbnail as it asks a JPEG for its EXIF one.
    ReadHeifStream(stream, *io.Buffer(), io.IOParams(), context, DecodeLimits(io), info,
                   io.IOParams().JpegLoadExifThumbnail);
    if (!context.Aborted())
        TakeContainerMetadata(info.Metadata, info.TurnedByFile, *io.Buffer(), io.IOParams(), io.JpegLimits);
}

void ProbeHeif(TStream& stream, TImageProbe& probe)
{
    THeifInfo info;
    if (!ReadHeifInfo(stream, info)) return;
    probe.SetSize(static_cast<uint32_t>(info.Width), static_cast<uint32_t>(info.Height));
    probe.Orientation = ContainerOrientation(info.Metadata, info.TurnedByFile);
    probe.DecodeBytes = info.DecodeBytes;
}

void LoadWebp(TImageIO& io, TStream& stream, TProgressContext& context)
{
    TWebpInfo info;
    ReadWebpStream(stream, *io.Buffer(), io.IOParams(), context, DecodeLimits(io), info);
    if (!context.Aborted()) TakeContainerMetadata(info.Metadata, false, *io.Buffer(), io.IOParams(), io.JpegLimits);
}

void ProbeWebp(TStream& stream, TImageProbe& probe)
{
    TWebpInfo info;
    if (!ReadWebpInfo(stream, info)) return;
    probe.SetSize(static_cast<uint32_t>(info.Width), static_cast<uint32_t>(info.Height));
    probe.Orientation = ContainerOrientation(info.Metadata, false);
    probe.DecodeBytes = info.DecodeBytes;
}

void SaveWebp(TImageIO& io, TStream& stream, TProgressContext& context)
{
    const TContainerMetadata metadata = ContainerMetadataToWrite(io.IOParams());
    WriteWebpStream(stream, *io.Buffer(), io.IOParams(), context, metadata);
}

void SavePng(TImageIO& io, TStream& stream, TProgressContext& context)
{
    const TContainerMetadata metadata = ContainerMetadataToWrite(io.IOParams(), io.Buffer()->PixelFormat() == pf8g, true);
    WritePngStream(stream, *io.Buffer(), io.IOParams(), context, metadata);
}

void SaveAvif(TImageIO& io, TStream& stream, TProgressContext& context)
{
    const TContainerMetadata metadata = ContainerMetadataToWrite(io.IOParams());
    WriteAvifStream(stream, *io.Buffer(), io.IOParams(), context, metadata);
}

// The run's quality, on JPEG's scale, onto each writer's own.
void WebpSettings(TIOParams& params, const TEncoderSettings& settings) { params.WebpQuality = WebpQualityFor(settings.quality); }
void AvifSettings(TIOParams& params, const TEncoderSettings& settings) { params.AvifQuality = AvifQualityFor(settings.quality); }

void EncodeWebpAtQuality(TImageIO& io, int32_t quality, std::vector<uint8_t>& bytes, TProgressContext& context)
{
    const TContainerMetadata metadata = ContainerMetadataToWrite(io.IOParams());
    if (!EncodeWebp(*io.Buffer(), WebpQualityFor(quality), metadata, bytes)) context.Aborted() = true;
}

void EncodeAvifAtQuality(TImageIO& io, int32_t quality, std::vector<uint8_t>& bytes, TProgressContext& context)
{
    const TContainerMetadata metadata = ContainerMetadataToWrite(io.IOParams());
    if (!EncodeAvif(*io.Buffer(), AvifQualityFor(quality), io.IOParams().AvifSpeed, metadata, bytes))
        context.Aborted() = true;
}

constexpr size_t kWholeFileReadAhead = 65536;

const TBuiltInCodec kCodecs[] = {
    {kTypeJpeg, 8192, LoadJpeg, SaveJpeg, ProbeJpeg, JpegSettings, EncodeJpegAtQuality, EncodeJpegWithinLimit},
    {kTypeTiff, kWholeFileReadAhead, LoadOther<ReadTiffStream>, SaveOther<WriteTiffStream>, ProbeTiffStream, nullptr, nullptr, nullptr},
    {kTypePng, kWholeFileReadAhead, LoadOther<ReadPngStream>, SavePng, ProbePng, nullptr, nullptr, nullptr},
    {kTypeBmp, kWholeFileReadAhead, LoadOther<ReadBmpStream>, SaveOther<WriteBmpStream>, ProbeBmp, nullptr, nullptr, nullptr},
    {kTypePnm, kWholeFileReadAhead, LoadOther<ReadPnmStream>, SaveOther<WritePnmStream>, ProbePnm, nullptr, nullptr, nullptr},
    // Read whole into memory by their readers: the read-ahead only fills the first buffer. Their
    // files within a size are found by the generic search over EncodeAt.
    {kTypeHeif, kWholeFileReadAhead, LoadHeif, nullptr, ProbeHeif, nullptr, nullptr, nullptr},
    {kTypeAvif, kWholeFileReadAhead, LoadHeif, SaveAvif, ProbeHeif, AvifSettings, EncodeAvifAtQuality, nullptr},
    {kTypeWebp, kWholeFileReadAhead, LoadWebp, SaveWebp, ProbeWebp, WebpSettings, EncodeWebpAtQuality, nullptr},
};

}  // namespace

const TBuiltInCodec* FindBuiltInCodec(const TFileFormatInfo& entry)
{
    if (!entry.BuiltIn) return nullptr;
    for (const TBuiltInCodec& codec : kCodecs)
        if (codec.TypeCode == entry.TypeCode) return &codec;
    return nullptr;
}

const TBuiltInCodec& JpegCodec() { return kCodecs[0]; }

const TBuiltInCodec* FindCodecByType(int32_t typeCode)
{
    const TFileFormatInfo* entry = FindFormatByType(typeCode);
    return entry ? FindBuiltInCodec(*entry) : nullptr;
}

void ApplyEncoderSettings(TIOParams& params, int32_t typeCode, const TEncoderSettings& settings)
{
    if (const TBuiltInCodec* codec = FindCodecByType(typeCode); codec && codec->Settings) codec->Settings(params, settings);
}

bool WriterKeepsAlpha(int32_t typeCode)
{
    return typeCode == kTypePng || typeCode == kTypeTiff || typeCode == kTypeWebp || typeCode == kTypeAvif;
}

int32_t TypeCodeOfName(const std::string& fileName)
{
    const TFileFormatInfo* entry = FindFormatByExtension(FileExtension(fileName));
    return entry ? entry->TypeCode : 0;
}

}  // namespace velorin
