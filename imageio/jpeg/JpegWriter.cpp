#include "imageio/jpeg/JpegWriter.h"

#include <memory>
#include <vector>

#include "imageio/jpeg/CmykColour.h"
#include "imageio/jpeg/JfifDensity.h"
#include "imageio/jpeg/JpegErrorManager.h"
#include "imageio/jpeg/JpegException.h"
#include "imageio/jpeg/JpegStreamSource.h"
#include "imageio/ImageToWrite.h"

namespace velorin {

namespace {

struct SetupCall {
    j_compress_ptr cinfo;
    J_COLOR_SPACE space;
    const TIOParams* params;
};
void DoSetup(void* p)
{
    auto* c = static_cast<SetupCall*>(p);
    j_compress_ptr cinfo = c->cinfo;
    const TIOParams& params = *c->params;
    jpeg_set_defaults(cinfo);
    jpeg_set_colorspace(cinfo, c->space);
    const TJfifDensity density = JfifDensityToWrite(params);
    cinfo->density_unit = density.unit;
    cinfo->X_density = density.x;
    cinfo->Y_density = density.y;
    switch (params.JpegDctMethod) {
    case jdmIFAST: cinfo->dct_method = JDCT_IFAST; break;
    case jdmFLOAT: cinfo->dct_method = JDCT_FLOAT; break;
    default: cinfo->dct_method = JDCT_ISLOW; break;
    }
    cinfo->optimize_coding = params.JpegOptimalHuffman ? TRUE : FALSE;
    cinfo->smoothing_factor = params.JpegSmoothing;
    jpeg_set_quality(cinfo, params.JpegQuality, TRUE);
    if (params.JpegColorSpace == jcYCbCr) {
        int h = 2, v = 2;
        if (params.JpegSubsampling == 0) v = 1;
        else if (params.JpegSubsampling == 2) h = v = 1;
        cinfo->comp_info[0].h_samp_factor = h;
        cinfo->comp_info[0].v_samp_factor = v;
        for (int i = 1; i < 3; ++i) cinfo->comp_info[i].h_samp_factor = cinfo->comp_info[i].v_samp_factor = 1;
    }
    if (params.JpegColorSpace == jcCMYK) cinfo->write_JFIF_header = TRUE;
    if (params.JpegProgressive) jpeg_simple_progression(cinfo);
}
void DoStartCompress(void* p) { jpeg_start_compress(static_cast<j_compress_ptr>(p), TRUE); }
struct MarkerCall {
    j_compress_ptr cinfo;
    int code;
    const JOCTET* data;
    unsigned size;
};
void DoWriteMarker(void* p)
{
    auto* c = static_cast<MarkerCall*>(p);
    jpeg_write_marker(c->cinfo, c->code, c->data, c->size);
}
struct ScanCall {
    j_compress_ptr cinfo;
    JSAMPROW row;
    JDIMENSION taken;
};
void DoWriteScanline(void* p)
{
    auto* c = static_cast<ScanCall*>(p);
    c->taken = jpeg_write_scanlines(c->cinfo, &c->row, 1);
}
void DoFinishCompress(void* p) { jpeg_finish_compress(static_cast<j_compress_ptr>(p)); }
// Creating the compressor may already fail (out of memory).
void DoCreateCompress(void* p)
{
    auto* cinfo = static_cast<j_compress_ptr>(p);
    jpeg_CreateCompress(cinfo, JPEG_LIB_VERSION, sizeof(*cinfo));
}

struct Encoder {
    jpeg_compress_struct cinfo{};
    JpegErrorManager errors{};
    JpegStreamDestination destination{};
    bool created = false;
    ~Encoder()
    {
        if (created) jpeg_destroy_compress(&cinfo);
    }
};

void Encode(TStream& output, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    bool& aborted = context.Aborted();
    std::unique_ptr<TImageBuffer> converted;
    TImageBuffer* source = ImageToWrite(image, converted, {pf24RGB}, aborted);
    if (!source) return;

    auto enc = std::make_unique<Encoder>();
    jpeg_compress_struct& cinfo = enc->cinfo;
    InitJpegErrorManager(enc->errors, &aborted);
    cinfo.err = &enc->errors.pub;
    CallJpeg(enc->errors, DoCreateCompress, &cinfo);
    enc->created = true;
    AttachJpegDestination(&cinfo, enc->destination, output, &aborted);
    if (aborted) return;

    cinfo.image_width = static_cast<JDIMENSION>(source->Width());
    cinfo.image_height = static_cast<JDIMENSION>(source->Height());
    J_COLOR_SPACE space = JCS_RGB;
    bool cmykInput = false;
    switch (params.JpegColorSpace) {
    case jcGrayScale: space = JCS_GRAYSCALE; break;
    case jcYCbCr: space = JCS_YCbCr; break;
    case jcCMYK: space = JCS_CMYK; cmykInput = true; break;
    case jcYCbCrK: space = JCS_YCCK; cmykInput = true; break;
    default: space = JCS_RGB; break;
    }
    // Rows go in as the buffer holds them, blue-green-red; the library reorders them itself.
    cinfo.input_components = cmykInput ? 4 : 3;
    cinfo.in_color_space = cmykInput ? JCS_CMYK : JCS_EXT_BGR;

    SetupCall setup{&cinfo, space, &params};
    CallJpeg(enc->errors, DoSetup, &setup);
    CallJpeg(enc->errors, DoStartCompress, &cinfo);
    params.JpegMarkers.SortForWriting();
    for (int32_t i = 0; i < params.JpegMarkers.Count(); ++i) {
        if (params.JpegMarkers.Code(i) == 0xEE) continue;
        MarkerCall marker{&cinfo, params.JpegMarkers.Code(i), params.JpegMarkers.Data(i), params.JpegMarkers.Size(i)};
        CallJpeg(enc->errors, DoWriteMarker, &marker);
    }

    const int32_t w = source->Width(), h = source->Height();
    std::vector<uint8_t> conversion(cmykInput ? static_cast<size_t>(w) * 4 : 0);
    context.PercentPerRow = 100.0 / h;
    context.RowsDone = 0;
    int lastPercent = -1;
    int32_t r = 0;
    ScanCall scan{&cinfo, nullptr, 0};
    while (cinfo.next_scanline < cinfo.image_height) {
        uint8_t* row = source->Row(r);
        if (cmykInput) {
            BgrToCmyk(row, conversion.data(), w);
            scan.row = conversion.data();
        } else {
            scan.row = row;
        }
        CallJpeg(enc->errors, DoWriteScanline, &scan);
        r += static_cast<int32_t>(scan.taken);
        context.RowsDone += static_cast<int32_t>(scan.taken);
        if (context.Callback) {
            int p = static_cast<int>(context.RowsDone * context.PercentPerRow);
            if (p != lastPercent) {
                context.Callback(p);
                lastPercent = p;
            }
        }
        if (aborted || scan.taken == 0) break;
    }
    if (!aborted) CallJpeg(enc->errors, DoFinishCompress, &cinfo);
}

}  // namespace

void WriteJpegStream(TStream& output, TImageBuffer& image, TIOParams& params, TProgressContext& context)
{
    try {
        Encode(output, image, params, context);
    } catch (const EJpegException&) {
        context.Aborted() = true;  // what was written so far is no JPEG file
    }
}

}  // namespace velorin
