#include "imageio/formats/heif/HeifAlpha.h"

#include <cstring>
#include <memory>
#include <vector>

#include "imageio/formats/heif/HeifPixels.h"

namespace velorin {

namespace {

bool IsAlphaType(const heif_image_handle* aux)
{
    const char* type = nullptr;
    if (heif_image_handle_get_auxiliary_type(aux, &type).code != heif_error_Ok || !type) return false;
    const bool alpha = std::strcmp(type, "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha") == 0 ||
                       std::strcmp(type, "urn:mpeg:hevc:2015:auxid:1") == 0;
    heif_image_handle_free_auxiliary_types(aux, &type);
    return alpha;
}

}  // namespace

heif_image_handle* SeparateAlpha(const heif_image_handle* primary)
{
    if (heif_image_handle_has_alpha_channel(primary)) return nullptr;
    const int count = heif_image_handle_get_number_of_auxiliary_images(primary, 0);
    if (count <= 0 || count > 64) return nullptr;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_auxiliary_image_IDs(primary, 0, ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* aux = nullptr;
        if (heif_image_handle_get_auxiliary_image_handle(primary, ids[static_cast<size_t>(i)], &aux).code != heif_error_Ok ||
            !aux)
            continue;
        if (IsAlphaType(aux) && heif_image_handle_get_ispe_width(aux) == heif_image_handle_get_ispe_width(primary) &&
            heif_image_handle_get_ispe_height(aux) == heif_image_handle_get_ispe_height(primary))
            return aux;
        heif_image_handle_release(aux);
    }
    return nullptr;
}

bool ReadSeparateAlpha(const heif_image_handle* alpha, TImageBuffer& image)
{
    struct OptionsFree {
        void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
    };
    struct ImageFree {
        void operator()(heif_image* i) const { heif_image_release(i); }
    };
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    options->ignore_transformations = 1;
    heif_image* raw = nullptr;
    if (heif_decode_image(alpha, &raw, heif_colorspace_monochrome, heif_chroma_monochrome, options.get()).code !=
            heif_error_Ok ||
        !raw)
        return false;
    const std::unique_ptr<heif_image, ImageFree> decoded(raw);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_Y, &stride);
    const int bits = heif_image_get_bits_per_pixel_range(decoded.get(), heif_channel_Y);
    if (!plane || stride <= 0 || bits < 1 || bits > 16 ||
        heif_image_get_width(decoded.get(), heif_channel_Y) != image.Width() ||
        heif_image_get_height(decoded.get(), heif_channel_Y) != image.Height())
        return false;
    TImageBuffer* channel = image.AlphaChannel();
    if (!channel || channel->IsEmpty()) return false;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* in = plane + static_cast<size_t>(stride) * static_cast<size_t>(y);
        uint8_t* out = channel->Row(y);
        for (int32_t x = 0; x < image.Width(); ++x)
            out[x] = bits == 8  ? in[x]
                     : bits > 8 ? To8Bits(static_cast<uint32_t>(in[2 * x] | in[2 * x + 1] << 8), bits)
                                : static_cast<uint8_t>((in[x] * 255u + (1u << bits) / 2) / ((1u << bits) - 1));
    }
    channel->SetAlphaFull(false);
    return true;
}

}  // namespace velorin
