#include "imageio/formats/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "imageio/ImageToWrite.h"
#include "imageio/io/ByteView.h"
#include "imageio/io/Utf8.h"

namespace velorin {

namespace {

void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* s = static_cast<TStream*>(png_get_io_ptr(png));
    if (s->Read(data, length) != length) png_error(png, "read past the end of the stream");
}

struct WriteTarget {
    TStream* stream;
    bool* aborted;
};

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* t = static_cast<WriteTarget*>(png_get_io_ptr(png));
    if (t->stream->Write(data, length) != length) {
        *t->aborted = true;
        png_error(png, "the stream refused the data");
    }
}

void FlushData(png_structp) {}
// Errors go back to the setjmp point without a word (libpng would print them); warnings go nowhere.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// The decode state lives here so the single setjmp point in DecodePng holds nothing with a destructor;
// the library's structures go also when the rows cannot be allocated.
struct PngRead {
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
    png_structp png = nullptr;
    png_infop info = nullptr;
    TImageBuffer* image = nullptr;
    TIOParams* params = nullptr;
    TProgressContext* context = nullptr;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> pixels;
    int channels = 0;
    png_uint_32 width = 0, height = 0;
    int64_t fileBytes = 0;
};

// Deflate codes a run of 258 repeated bytes in two bits at best: a stream holds at most 1,032
// times its own length.
constexpr uint64_t kDeflateBestRatio = 1032;

// Whether a file of `bytes` can hold the filtered rows (a filter byte and the samples each) that
// the header declares; the sides at most 65,535.
bool BytesCanHold(int64_t bytes, png_uint_32 width, png_uint_32 height, int depth, int colour)
{
    const uint64_t channels = colour == PNG_COLOR_TYPE_RGB ? 3 : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                              : colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    const uint64_t rows = uint64_t{height} * (1 + (uint64_t{width} * channels * static_cast<uint64_t>(depth) + 7) / 8);
    return bytes > 0 && rows <= static_cast<uint64_t>(bytes) * kDeflateBestRatio;
}

bool DecodePng(PngRead* r)
{
    if (setjmp(png_jmpbuf(r->png))) return false;
    png_read_info(r->png, r->info);
    int depth, colour;
    png_get_IHDR(r->png, r->info, &r->width, &r->height, &depth, &colour, nullptr, nullptr, nullptr);
    if (r->width == 0 || r->height == 0 || r->width > 65535 || r->height > 65535) png_error(r->png, "image size");
    // Refused before anything is allocated for the picture.
    if (!BytesCanHold(r->fileBytes, r->width, r->height, depth, colour)) png_error(r->png, "more picture than data");
    png_set_expand(r->png);
    png_set_strip_16(r->png);
    png_set_bgr(r->png);
    if (colour == PNG_COLOR_TYPE_PALETTE && png_get_valid(r->png, r->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r->png);
    png_set_interlace_handling(r->png);
    png_read_update_info(r->png, r->info);
    r->channels = png_get_channels(r->png, r->info);
    const size_t stride = static_cast<size_t>(r->width) * r->channels;
    r->pixels.resize(stride * r->height);
    r->rows.resize(r->height);
    for (png_uint_32 y = 0; y < r->height; ++y) r->rows[y] = r->pixels.data() + stride * y;
    png_read_image(r->png, r->rows.data());
    png_read_end(r->png, nullptr);
    return true;
}

struct PngWrite {
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
    int colour = 0;
    png_uint_32 ppm = 0;
    const TContainerMetadata* metadata = nullptr;
};

// The profile, EXIF block and XMP packet in their chunks (iCCP, eXIf, the iTXt readers look for),
// so that a wide-gamut picture keeps its colours and the photo its data as in any other format.
void SetMetadataChunks(PngWrite* w)
{
    const TContainerMetadata& m = *w->metadata;
    if (!m.icc.empty() && m.icc.size() <= PNG_UINT_31_MAX)
        png_set_iCCP(w->png, w->info, "ICC Profile", PNG_COMPRESSION_TYPE_BASE, m.icc.data(),
                     static_cast<png_uint_32>(m.icc.size()));
    if (!m.exif.empty() && m.exif.size() <= PNG_UINT_31_MAX)
        png_set_eXIf_1(w->png, w->info, static_cast<png_uint_32>(m.exif.size()), const_cast<png_bytep>(m.exif.data()));
    // iTXt holds UTF-8 text up to its first zero: a packet in UTF-16 cannot go there whole.
    if (!m.xmp.empty() && m.xmp.find('\0') == std::string::npos) {
        png_text text{};
        text.compression = PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>("XML:com.adobe.xmp");
        text.text = const_cast<png_charp>(m.xmp.data());
        text.itxt_length = m.xmp.size();
        png_set_text(w->png, w->info, &text, 1);
    }
    // A JPEG's comment as the text readers call Comment: Latin-1 text, or international text when it
    // is UTF-8 beyond ASCII.
    if (!m.comment.empty()) {
        const bool ascii = std::all_of(m.comment.begin(), m.comment.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
        const bool utf8 = IsUtf8(reinterpret_cast<const uint8_t*>(m.comment.data()), m.comment.size());
        png_text text{};
        text.compression = !ascii && utf8 ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>("Comment");
        text.text = const_cast<png_charp>(m.comment.data());
        if (text.compression == PNG_ITXT_COMPRESSION_NONE) text.itxt_length = m.comment.size();
        else text.text_length = m.comment.size();
        png_set_text(w->png, w->info, &text, 1);
    }
}

bool EncodePng(PngWrite* w)
{
    if (setjmp(png_jmpbuf(w->png))) return false;
    png_set_IHDR(w->png, w->info, w->width, w->height, 8, w->colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (w->ppm) png_set_pHYs(w->png, w->info, w->ppm, w->ppm, PNG_RESOLUTION_METER);
    SetMetadataChunks(w);
    png_write_info(w->png, w->info);
    if (w->colour != PNG_COLOR_TYPE_GRAY) png_set_bgr(w->png);
    png_write_image(w->png, w->rows.data());
    png_write_end(w->png, nullptr);
    return true;
}

}  // namespace

bool ReadPngSize(TStream& stream, uint32_t& width, uint32_t& height)
{
    uint8_t head[24];
    const ByteView v(head, stream.Read(head, sizeof(head)));
    return v.Size() == sizeof(head) && png_sig_cmp(head, 0, 8) == 0 && v.Equals(12, "IHDR", 4) &&
           v.U32BE(16, width) && v.U32BE(20, height);
}

void ReadPngStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    bool& aborted = context.Aborted();
    PngRead r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) {
        aborted = true;
        return;
    }
    png_set_read_fn(r.png, &stream, ReadData);
    r.image = &image;
    r.params = &params;
    r.context = &context;
    r.fileBytes = stream.Size();
    const bool ok = DecodePng(&r);
    png_uint_32 xppm = 0, yppm = 0;
    int unit = 0;
    if (ok) png_get_pHYs(r.png, r.info, &xppm, &yppm, &unit);
    if (!ok) {
        aborted = true;
        return;
    }
    const bool gray = r.channels <= 2;
    const bool alpha = r.channels == 2 || r.channels == 4;
    if (!image.Allocate(static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), gray ? pf8g : pf24RGB)) {
        aborted = true;
        return;
    }
    TImageBuffer* a = alpha ? image.AlphaChannel() : nullptr;
    for (png_uint_32 y = 0; y < r.height; ++y) {
        const uint8_t* s = r.rows[y];
        uint8_t* d = image.Row(static_cast<int32_t>(y));
        uint8_t* ad = a ? a->Row(static_cast<int32_t>(y)) : nullptr;
        for (png_uint_32 x = 0; x < r.width; ++x, s += r.channels) {
            if (gray) d[x] = s[0];
            else std::memcpy(d + 3 * x, s, 3);
            if (ad) ad[x] = s[r.channels - 1];
        }
    }
    if (a) a->SetAlphaFull(false);
    params.ImageWidth = params.SourceWidth = static_cast<int32_t>(r.width);
    params.ImageHeight = params.SourceHeight = static_cast<int32_t>(r.height);
    params.SamplesPerPixel = r.channels;
    params.BitsPerSample = 8;
    params.SetPageCount(1);
    if (unit == PNG_RESOLUTION_METER && xppm && yppm) {
        params.SetHorizontalDpi(static_cast<int32_t>(std::lround(xppm * 0.0254)));
        params.SetVerticalDpi(static_cast<int32_t>(std::lround(yppm * 0.0254)));
    }
    if (context.Callback) context.Callback(100);
}

void WritePngStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                    const TContainerMetadata& metadata)
{
    bool& aborted = context.Aborted();
    std::unique_ptr<TImageBuffer> converted;
    TImageBuffer* src = ImageToWrite(image, converted, {pf24RGB, pf8g}, aborted);
    if (!src) return;
    const bool gray = src->PixelFormat() == pf8g;
    const bool alpha = image.HasAlphaChannel() && !gray;
    const int channels = gray ? 1 : (alpha ? 4 : 3);
    PngWrite w;
    w.width = static_cast<png_uint_32>(src->Width());
    w.height = static_cast<png_uint_32>(src->Height());
    w.colour = gray ? PNG_COLOR_TYPE_GRAY : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    w.metadata = &metadata;
    w.ppm = params.HorizontalDpi > 0 ? static_cast<png_uint_32>(std::lround(params.HorizontalDpi / 0.0254)) : 0;
    std::vector<uint8_t> pixels(static_cast<size_t>(w.width) * channels * w.height);
    w.rows.resize(w.height);
    for (png_uint_32 y = 0; y < w.height; ++y) {
        uint8_t* d = pixels.data() + static_cast<size_t>(w.width) * channels * y;
        w.rows[y] = d;
        const uint8_t* s = src->Row(static_cast<int32_t>(y));
        if (!alpha) {
            std::memcpy(d, s, static_cast<size_t>(w.width) * channels);
            continue;
        }
        const uint8_t* a = image.AlphaChannel()->Row(static_cast<int32_t>(y));
        for (png_uint_32 x = 0; x < w.width; ++x) {
            std::memcpy(d + 4 * x, s + 3 * x, 3);
            d[4 * x + 3] = a[x];
        }
    }
    WriteTarget target{&stream, &aborted};
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.info) {
        aborted = true;
        return;
    }
    png_set_write_fn(w.png, &target, WriteData, FlushData);
    png_set_benign_errors(w.png, 1);  // a profile libpng finds wrong is left out, not the picture
    if (!EncodePng(&w)) aborted = true;
    if (context.Callback) context.Callback(100);
}

}  // namespace velorin
