#include "imageio/formats/TiffCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "imageio/ImageToWrite.h"

namespace velorin {

namespace {

// What libtiff's client procedures get: the stream, and whether the file is being written. Reading,
// a seek past the end stands there (reads then come back short); only writing fills the gap.
struct TiffHandle {
    TStream* stream;
    bool writing;
};

TStream& StreamOf(thandle_t h) { return *static_cast<TiffHandle*>(h)->stream; }

tsize_t ReadProc(thandle_t h, tdata_t data, tsize_t size)
{
    return static_cast<tsize_t>(StreamOf(h).Read(data, static_cast<size_t>(size)));
}
tsize_t WriteProc(thandle_t h, tdata_t data, tsize_t size)
{
    return static_cast<tsize_t>(StreamOf(h).Write(data, static_cast<size_t>(size)));
}
toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    TStream& s = StreamOf(h);
    const int64_t base = whence == SEEK_CUR ? s.Position() : (whence == SEEK_END ? s.Size() : 0);
    int64_t target;
    if (__builtin_add_overflow(base, static_cast<int64_t>(offset), &target) || target < 0) return static_cast<toff_t>(-1);
    if (static_cast<TiffHandle*>(h)->writing && target > s.Size()) {
        static const uint8_t zeros[4096] = {};
        s.SetPosition(s.Size());
        while (s.Size() < target)
            if (s.Write(zeros, static_cast<size_t>(std::min<int64_t>(target - s.Size(), sizeof(zeros)))) == 0)
                return static_cast<toff_t>(-1);
    }
    s.SetPosition(target);
    return static_cast<toff_t>(s.Position());
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<toff_t>(StreamOf(h).Size()); }
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

struct Silence {
    Silence() { TIFFSetErrorHandler(nullptr), TIFFSetWarningHandler(nullptr); }
};

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// How many bytes of decoded data one byte of the compression can give at most: deflate 1,032
// (two bits for a run of 258), LZW under 2,048 (its strings grow by a byte a code until its table
// of 4,096 is full), PackBits 64 (two bytes for a run of 128), JPEG 512 (a block of 64 samples in
// a bit). For a compression not named here a large bound still stops a file of a few hundred bytes.
uint64_t BestRatio(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_OJPEG: case COMPRESSION_JPEG: return 512;
    case COMPRESSION_ADOBE_DEFLATE: case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_LZW: return 2048;
    default: return uint64_t{1} << 16;
    }
}

// Whether the data of the directory's strips or tiles can hold the picture it declares: counted
// no further than the file reaches, and no more than the file's length in all (strips may share
// their bytes). Fax codings are bounded by rows, as a blank row may take a single bit.
bool BytesCanHold(TIFF* tif, uint32_t height, int64_t fileBytes)
{
    uint16_t compression = COMPRESSION_NONE, samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFIsCODECConfigured(compression)) return false;
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t striles = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint64_t data = 0;
    for (uint32_t i = 0; i < striles && data < static_cast<uint64_t>(fileBytes); ++i) {
        const uint64_t at = TIFFGetStrileOffset(tif, i), count = TIFFGetStrileByteCount(tif, i);
        if (at < static_cast<uint64_t>(fileBytes)) data += std::min(count, static_cast<uint64_t>(fileBytes) - at);
    }
    data = std::min(data, static_cast<uint64_t>(fileBytes));
    if (compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW || compression == COMPRESSION_CCITT_T4 ||
        compression == COMPRESSION_CCITT_T6)
        return data * 8 >= height;
    uint64_t decoded;
    const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    if (tiled ? __builtin_mul_overflow(TIFFTileSize64(tif), uint64_t{striles}, &decoded)
              : __builtin_mul_overflow(TIFFScanlineSize64(tif), uint64_t{height} * planes, &decoded))
        return false;
    const uint64_t ratio = BestRatio(compression);
    return decoded / ratio <= data;
}

}  // namespace

void ReadTiffStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    static Silence silence;
    bool& aborted = context.Aborted();
    TiffHandle handle{&stream, false};
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpen("velorin", "rm", &handle, ReadProc, WriteProc, SeekProc,
                                                         CloseProc, SizeProc, MapProc, UnmapProc));
    uint32_t w = 0, h = 0;
    if (!tif || !TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h) ||
        w == 0 || h == 0 || w > 65535 || h > 65535) {
        aborted = true;
        return;
    }
    if (!BytesCanHold(tif.get(), h, stream.Size())) {
        aborted = true;
        return;
    }
    uint16_t samples = 3, extra = 0, bits = 8, photometric = 0, planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    if (!image.Allocate(static_cast<int32_t>(w), static_cast<int32_t>(h), pf24RGB)) {
        aborted = true;
        return;
    }
    TImageBuffer* alpha = extra > 0 ? image.AlphaChannel() : nullptr;
    const bool plain = photometric == PHOTOMETRIC_RGB && bits == 8 && planar == PLANARCONFIG_CONTIG &&
                       (samples == 3 || samples == 4) && !TIFFIsTiled(tif.get()) && orientation == ORIENTATION_TOPLEFT;
    if (plain) {
        // The common case read as stored, so unassociated alpha keeps its colours exactly.
        std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tif.get())));
        if (line.size() < static_cast<size_t>(w) * samples) {
            aborted = true;
            return;
        }
        for (uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(tif.get(), line.data(), y, 0) < 0) {
                aborted = true;
                return;
            }
            uint8_t* d = image.Row(static_cast<int32_t>(y));
            uint8_t* a = alpha ? alpha->Row(static_cast<int32_t>(y)) : nullptr;
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* s = line.data() + static_cast<size_t>(x) * samples;
                d[3 * x] = s[2];
                d[3 * x + 1] = s[1];
                d[3 * x + 2] = s[0];
                if (a) a[x] = samples == 4 ? s[3] : 255;
            }
        }
    } else {
        std::vector<uint32_t> rgba(static_cast<size_t>(w) * h);
        if (!TIFFReadRGBAImageOriented(tif.get(), w, h, rgba.data(), ORIENTATION_TOPLEFT, 0)) {
            aborted = true;
            return;
        }
        for (uint32_t y = 0; y < h; ++y) {
            uint8_t* d = image.Row(static_cast<int32_t>(y));
            uint8_t* a = alpha ? alpha->Row(static_cast<int32_t>(y)) : nullptr;
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t p = rgba[static_cast<size_t>(y) * w + x];
                const uint32_t av = TIFFGetA(p);
                // The library hands colours premultiplied by alpha; undo that for our separate channel.
                auto channel = [&](uint32_t c) { return static_cast<uint8_t>(a && av > 0 && av < 255 ? std::min<uint32_t>(255, c * 255 / av) : c); };
                d[3 * x] = channel(TIFFGetB(p));
                d[3 * x + 1] = channel(TIFFGetG(p));
                d[3 * x + 2] = channel(TIFFGetR(p));
                if (a) a[x] = static_cast<uint8_t>(av);
            }
        }
    }
    if (alpha) alpha->SetAlphaFull(false);
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &yres)) {
        const double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        params.SetHorizontalDpi(static_cast<int32_t>(std::lround(xres * f)));
        params.SetVerticalDpi(static_cast<int32_t>(std::lround(yres * f)));
    }
    params.ImageWidth = params.SourceWidth = static_cast<int32_t>(w);
    params.ImageHeight = params.SourceHeight = static_cast<int32_t>(h);
    params.SamplesPerPixel = samples;
    params.BitsPerSample = 8;
    params.SetPageCount(static_cast<int32_t>(TIFFNumberOfDirectories(tif.get())));
    if (context.Callback) context.Callback(100);
}

void WriteTiffStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    static Silence silence;
    bool& aborted = context.Aborted();
    std::unique_ptr<TImageBuffer> converted;
    TImageBuffer* src = ImageToWrite(image, converted, {pf24RGB}, aborted);
    if (!src) return;
    TiffHandle handle{&stream, true};
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpen("velorin", "w", &handle, ReadProc, WriteProc, SeekProc,
                                                         CloseProc, SizeProc, MapProc, UnmapProc));
    if (!tif) {
        aborted = true;
        return;
    }
    const bool alpha = image.HasAlphaChannel();
    const uint16_t channels = alpha ? 4 : 3;
    const uint32_t w = static_cast<uint32_t>(src->Width()), h = static_cast<uint32_t>(src->Height());
    TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif.get(), 0));
    if (alpha) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif.get(), TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (params.HorizontalDpi > 0 && params.VerticalDpi > 0) {
        TIFFSetField(tif.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif.get(), TIFFTAG_XRESOLUTION, static_cast<float>(params.HorizontalDpi));
        TIFFSetField(tif.get(), TIFFTAG_YRESOLUTION, static_cast<float>(params.VerticalDpi));
    }
    std::vector<uint8_t> line(static_cast<size_t>(w) * channels);
    for (uint32_t y = 0; y < h && !aborted; ++y) {
        const uint8_t* s = src->Row(static_cast<int32_t>(y));
        const uint8_t* a = alpha ? image.AlphaChannel()->Row(static_cast<int32_t>(y)) : nullptr;
        for (uint32_t x = 0; x < w; ++x) {
            line[channels * x] = s[3 * x + 2];
            line[channels * x + 1] = s[3 * x + 1];
            line[channels * x + 2] = s[3 * x];
            if (a) line[channels * x + 3] = a[x];
        }
        if (TIFFWriteScanline(tif.get(), line.data(), y, 0) < 0) aborted = true;
    }
    if (!TIFFWriteDirectory(tif.get())) aborted = true;
    if (context.Callback) context.Callback(100);
}

}  // namespace velorin
