/*
 * Reads HEIF and AVIF pictures through libheif, either their header and metadata alone or the
 * decoded picture too. Both ways load the stream into memory, have the box structure scanned and
 * only then give the bytes to libheif. A load next picks the primary picture or its thumbnail,
 * holds it against the limits, decodes it and copies it row by row through a sample table. A
 * separately stored alpha and the file's own transforms come last, in that order. The parameters
 * are filled in only once all of that has succeeded.
 */
#include "imageio/formats/heif/HeifReader.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imageio/formats/heif/HeifAlpha.h"
#include "imageio/formats/heif/HeifBoxes.h"
#include "imageio/formats/heif/HeifTransforms.h"
#include "imageio/formats/heif/NclxProfile.h"
#include "imageio/io/ByteView.h"
#include "imaging/AlphaColour.h"

namespace velorin {

namespace {

// The longest side libheif is let to take at all.
constexpr int kMaxSide = 65535;
// The most items a file may list. libheif's reading of the item tables grows with the square of
// their number (10,000 take it seconds before a single pixel); a 200-megapixel photo of 512 x 512
// tiles lists under 800.
constexpr uint32_t kMaxItems = 2048;

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};

// The planes at most 4:4:4, the interleaved output, and the buffer it is copied into.
int64_t DecodeBytesOf(int64_t pixels, int bits, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    // Two sets of samples at one or two bytes each, plus one output byte per channel: an 8-bit
    // picture without alpha counts 3 * 1 * 2 + 3 = 9 bytes a pixel, a 10-bit one with alpha 4 * 2
    // * 2 + 4 = 20.
    return pixels * (channels * (bits > 8 ? 2 : 1) * 2 + channels);
}

void InitOnce()
{
    static const bool done = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)done;
}

bool ReadWhole(TStream& stream, std::vector<uint8_t>& bytes)
{
    const int64_t size = stream.Size() - stream.Position();
    if (size <= 0 || size > kMaxContainerFileBytes) return false;
    bytes.resize(static_cast<size_t>(size));
    return stream.Read(bytes.data(), bytes.size()) == bytes.size();
}

// The file opened by libheif with its primary item, after the box structure was checked.
struct Opened {
    // The context reads these bytes in place, so they must neither move nor be resized while it
    // lives. Members are destroyed in reverse order: the handle goes before the context, and the
    // context before the bytes.
    std::vector<uint8_t> bytes;
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> primary;
    THeifBoxes boxes;
};

bool Open(TStream& stream, Opened& file, int64_t maxPixels)
{
    InitOnce();
    if (!ReadWhole(stream, file.bytes)) return false;
    file.boxes = ScanHeifBoxes(ByteView(file.bytes.data(), file.bytes.size()));
    // Checked before libheif is given a byte, since the cost of a long item table arises while it
    // parses.
    if (!file.boxes.valid || file.boxes.items > kMaxItems) return false;
    file.context.reset(heif_context_alloc());
    if (!file.context) return false;
    // libheif's own bound, on each side: a side longer than the pixels allowed cannot be within them.
    heif_context_set_maximum_image_size_limit(file.context.get(), static_cast<int>(std::min<int64_t>(kMaxSide, maxPixels)));
    if (heif_context_read_from_memory_without_copy(file.context.get(), file.bytes.data(), file.bytes.size(), nullptr)
            .code != heif_error_Ok)
        return false;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(file.context.get(), &handle).code != heif_error_Ok || !handle) return false;
    file.primary.reset(handle);
    return true;
}

// Gives the first block of the type that can be read, and of the content type when one is named; a
// block that fails is passed over for the next, and an empty vector means none was left.
std::vector<uint8_t> MetadataBlock(const heif_image_handle* handle, const char* type, const char* contentType)
{
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, type);
    if (count <= 0) return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_metadata_block_IDs(handle, type, ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        if (contentType) {
            const char* content = heif_image_handle_get_metadata_content_type(handle, ids[i]);
            if (!content || std::strcmp(content, contentType) != 0) continue;
        }
        const size_t size = heif_image_handle_get_metadata_size(handle, ids[i]);
        if (size == 0 || size > (size_t{64} << 20)) continue;
        std::vector<uint8_t> data(size);
        if (heif_image_handle_get_metadata(handle, ids[i], data.data()).code == heif_error_Ok) return data;
    }
    return {};
}

// An Exif item begins with the offset of its TIFF header from after those four bytes.
std::vector<uint8_t> TiffOfExifItem(const std::vector<uint8_t>& item)
{
    const ByteView view(item.data(), item.size());
    // With an offset of 6, as when "Exif" and two zero bytes come first, the TIFF header starts at
    // 4 + 6 = 10. Anything but a little-endian or big-endian TIFF mark at that place yields an
    // empty block.
    uint32_t offset;
    if (!view.U32BE(0, offset) || !view.Has(4, offset)) return {};
    const size_t start = 4 + static_cast<size_t>(offset);
    if (!view.Equals(start, "II*\0", 4) && !view.Equals(start, "MM\0*", 4)) return {};
    return {item.begin() + static_cast<std::ptrdiff_t>(start), item.end()};
}

// Fills in the ICC profile and the HDR transfer. The nclx profile is asked for even when an ICC
// profile was found, because the transfer that selects the tone mapping is taken from it alone.
void ReadColour(const heif_image_handle* handle, THeifInfo& info)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        if (size > 0 && size <= (size_t{16} << 20)) {
            info.Metadata.icc.resize(size);
            if (heif_image_handle_get_raw_color_profile(handle, info.Metadata.icc.data()).code != heif_error_Ok)
                info.Metadata.icc.clear();
        }
    }
    heif_color_profile_nclx* raw = nullptr;
    const heif_error got = heif_image_handle_get_nclx_color_profile(handle, &raw);
    // libheif may hand a profile over with an error (primaries it does not know): freed either way.
    const std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(raw);
    if (got.code != heif_error_Ok || !nclx) return;
    const auto transfer = static_cast<uint16_t>(nclx->transfer_characteristics);
    if (transfer == heif_transfer_characteristic_ITU_R_BT_2100_0_PQ) info.Hdr = THdrTransfer::Pq;
    if (transfer == heif_transfer_characteristic_ITU_R_BT_2100_0_HLG) info.Hdr = THdrTransfer::Hlg;
    if (info.Metadata.icc.empty())
        info.Metadata.icc = IccFromNclx(static_cast<uint16_t>(nclx->color_primaries), transfer);
}

void ReadInfo(heif_context* context, const heif_image_handle* handle, const THeifBoxes& boxes, THeifInfo& info)
{
    info.Width = heif_image_handle_get_width(handle);
    info.Height = heif_image_handle_get_height(handle);
    // Anything below 8, including the -1 libheif gives for an unknown depth, counts as 8 bits.
    info.Bits = std::max(8, heif_image_handle_get_luma_bits_per_pixel(handle));
    const std::unique_ptr<heif_image_handle, HandleFree> separateAlpha(SeparateAlpha(handle));
    info.Alpha = heif_image_handle_has_alpha_channel(handle) != 0 || separateAlpha;
    info.TurnedByFile = boxes.primaryTransformed;
    const int64_t pixels = static_cast<int64_t>(std::max(info.Width, 0)) * std::max(info.Height, 0);
    info.DecodeBytes = DecodeBytesOf(pixels, info.Bits, info.Alpha);
    const int depth = heif_image_handle_get_number_of_depth_images(handle);
    const int auxiliary = heif_image_handle_get_number_of_auxiliary_images(
        handle, LIBHEIF_AUX_IMAGE_FILTER_OMIT_ALPHA | LIBHEIF_AUX_IMAGE_FILTER_OMIT_DEPTH);
    const int others = heif_context_get_number_of_top_level_images(context) - 1;
    // The separate alpha is read after all, so it is taken off the auxiliary pictures, and the
    // primary picture is not one of the others. One depth map, two auxiliary pictures with the
    // alpha among them and three top-level pictures give 1 + 1 + 2 = 4.
    info.LeftOut = std::max(depth, 0) + std::max(auxiliary - (separateAlpha ? 1 : 0), 0) + std::max(others, 0);
    const std::vector<uint8_t> exif = MetadataBlock(handle, "Exif", nullptr);
    info.Metadata.exif = TiffOfExifItem(exif);
    const std::vector<uint8_t> xmp = MetadataBlock(handle, "mime", "application/rdf+xml");
    info.Metadata.xmp.assign(xmp.begin(), xmp.end());
    ReadColour(handle, info);
}

// The picture a load decodes: the primary one, or its thumbnail when that was asked for.
struct Target {
    const heif_image_handle* handle = nullptr;
    int width = 0, height = 0, bits = 8;
    bool alpha = false;
};

Target TargetOf(const heif_image_handle* handle)
{
    Target t;
    t.handle = handle;
    t.width = heif_image_handle_get_width(handle);
    t.height = heif_image_handle_get_height(handle);
    t.bits = std::max(8, heif_image_handle_get_luma_bits_per_pixel(handle));
    t.alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    return t;
}

bool WithinLimits(const Target& target, int64_t fileBytes, const TDecodeLimits& limits)
{
    if (target.width <= 0 || target.height <= 0) return false;
    const int64_t pixels = static_cast<int64_t>(target.width) * target.height;
    // The second test refuses a picture whose area is out of proportion to the file's size.
    // Dividing the pixels instead of multiplying the bytes keeps it clear of overflow.
    if (pixels > limits.MaxPixels || pixels / kPixelsPerFileByte > fileBytes) return false;
    // A MaxMemory of 0 or less sets no bound; otherwise the file's bytes count too, as they stay
    // in memory throughout the decoding.
    return limits.MaxMemory <= 0 || DecodeBytesOf(pixels, target.bits, target.alpha) + fileBytes <= limits.MaxMemory;
}

// The colours of a file that stores them weighted by their alpha given as they are seen; an alpha
// that hides nothing dropped.
void SettleAlpha(TImageBuffer& image, bool premultiplied)
{
    if (premultiplied) UnpremultiplyAlpha(image);
    if (AllOpaque(image)) image.RemoveAlphaChannel(false, 0);
}

// The decoded picture's rows into the buffer.
bool CopyPicture(heif_image* decoded, const Target& target, THdrTransfer hdr, TImageBuffer& image,
                 TProgressContext& context)
{
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0 || stride <= 0) return false;
    // The output format holds deeper samples in 16-bit words, so the range actually in use is
    // asked for; it sets the table's size and, in ConvertRow, the highest index.
    const int bits = target.bits > 8 ? heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved) : 8;
    if (bits < 8 || bits > 16) return false;
    // Sized by the decoded picture, which may differ from the target's size when the transforms
    // were left to this code.
    if (!image.Allocate(width, height, pf24RGB)) return false;
    // A null alpha also tells ConvertRow that the samples come three to a pixel, which matches the
    // format the load asked for.
    TImageBuffer* alpha = target.alpha ? image.AlphaChannel() : nullptr;
    if (alpha && alpha->IsEmpty()) return false;
    const std::vector<uint8_t> table = SampleTable(bits, hdr);
    context.PercentPerRow = 100.0 / height;
    for (int y = 0; y < height; ++y) {
        ConvertRow(plane + static_cast<size_t>(stride) * y, bits, width, table, image.Row(y), alpha ? alpha->Row(y) : nullptr);
        ++context.RowsDone;
    }
    if (alpha) {
        alpha->SetAlphaFull(false);
        SettleAlpha(image, heif_image_is_premultiplied_alpha(decoded) != 0);
    }
    if (context.Callback) context.Callback(100);
    return true;
}

// libheif refuses to mirror a picture deeper than 8 bits, and turns, mirrors and crops the colours
// of one with alpha but not its alpha: such pictures are turned here instead, both alike.
bool TurnedHere(const Target& target, const THeifBoxes& boxes)
{
    const std::vector<THeifTransform>& transforms = boxes.primaryTransforms;
    // With alpha, one transform of whatever kind is enough. Without it, 8-bit pictures stay with
    // libheif, and so does a 10-bit one that is only rotated or cropped; a 10-bit one with a
    // mirror is turned here, rotation and crop included.
    if (target.alpha) return !transforms.empty();
    if (target.bits <= 8) return false;
    return std::any_of(transforms.begin(), transforms.end(),
                       [](const THeifTransform& t) { return t.Kind == THeifTransform::TKind::Mirror; });
}

// The alpha libheif left out, as the picture's alpha channel, in the colours' own terms.
bool TakeSeparateAlpha(const heif_image_handle* alpha, const heif_image_handle* primary, TImageBuffer& image)
{
    // The colours were decoded without this alpha, so whether they are weighted by it is asked of
    // the primary handle and not of the decoded picture.
    if (!ReadSeparateAlpha(alpha, image)) return false;
    SettleAlpha(image, heif_image_handle_is_premultiplied_alpha(primary) != 0);
    return true;
}

}  // namespace

bool ReadHeifInfo(TStream& stream, THeifInfo& info)
{
    Opened file;
    // No pixel limit of the caller's applies here; passing kMaxSide leaves libheif's bound on each
    // side at 65535.
    if (!Open(stream, file, kMaxSide)) return false;
    ReadInfo(file.context.get(), file.primary.get(), file.boxes, info);
    return info.Width > 0 && info.Height > 0;
}

void ReadHeifStream(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                    const TDecodeLimits& limits, THeifInfo& info, bool thumbnail)
{
    bool& aborted = context.Aborted();
    Opened file;
    if (!Open(stream, file, limits.MaxPixels)) {
        aborted = true;
        return;
    }
    // Filled in before the limits are checked, so `info` describes the picture even when the load
    // is then refused.
    ReadInfo(file.context.get(), file.primary.get(), file.boxes, info);
    std::unique_ptr<heif_image_handle, HandleFree> small;
    heif_item_id id = 0;
    heif_image_handle* got = nullptr;
    // One thumbnail ID is asked for at most. When there is none or its handle cannot be had,
    // `small` stays null and the primary picture is decoded instead.
    if (thumbnail && heif_image_handle_get_list_of_thumbnail_IDs(file.primary.get(), &id, 1) == 1 &&
        heif_image_handle_get_thumbnail(file.primary.get(), id, &got).code == heif_error_Ok)
        small.reset(got);
    const Target target = TargetOf(small ? small.get() : file.primary.get());
    const std::unique_ptr<heif_image_handle, HandleFree> separateAlpha(small ? nullptr : SeparateAlpha(file.primary.get()));
    // The separate alpha counts towards the memory limit, while `target` keeps its own alpha flag,
    // which chooses three or four interleaved channels for the decoding.
    Target counted = target;
    counted.alpha = target.alpha || separateAlpha;
    if (!WithinLimits(counted, static_cast<int64_t>(file.bytes.size()), limits)) {
        aborted = true;
        return;
    }
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    // A separate alpha is laid on the colours as they are stored, so libheif must leave them
    // untransformed; both are turned together afterwards. A thumbnail keeps whatever libheif does
    // with it.
    const bool turnedHere = !small && (separateAlpha || TurnedHere(target, file.boxes));
    if (turnedHere) options->ignore_transformations = 1;
    const bool deep = target.bits > 8;
    const heif_chroma chroma = deep ? (target.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                    : (target.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image* raw = nullptr;
    if (heif_decode_image(target.handle, &raw, heif_colorspace_RGB, chroma, options.get()).code != heif_error_Ok || !raw) {
        aborted = true;
        return;
    }
    const std::unique_ptr<heif_image, ImageFree> decoded(raw);
    // The order matters: the colours fill the buffer, the separate alpha joins them while both are
    // still as stored, and the transforms then turn the two alike.
    if (!CopyPicture(decoded.get(), target, info.Hdr, image, context) ||
        (separateAlpha && !TakeSeparateAlpha(separateAlpha.get(), file.primary.get(), image)) ||
        (turnedHere && !ApplyHeifTransforms(image, file.boxes.primaryTransforms))) {
        aborted = true;
        return;
    }
    params.SetPageCount(1);
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    // A thumbnail stands in for the picture, whose size the parameters keep.
    params.ImageWidth = info.Width;
    params.ImageHeight = info.Height;
    params.SourceWidth = info.Width;
    params.SourceHeight = info.Height;
    params.HdrToneMapped = info.Hdr != THdrTransfer::None;
    params.PicturesLeftOut = info.LeftOut;
}

}  // namespace velorin
