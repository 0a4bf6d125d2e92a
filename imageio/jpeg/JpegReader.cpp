#include "imageio/jpeg/JpegReader.h"

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "imageio/jpeg/CmykColour.h"
#include "imageio/jpeg/SrgbColour.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imageio/jpeg/JpegErrorManager.h"
#include "imageio/jpeg/JpegException.h"
#include "imageio/jpeg/JpegSegmentSaver.h"
#include "imageio/jpeg/JpegStreamSource.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/metadata/XmpBlock.h"

namespace velorin {

namespace {

// Watches a read from libjpeg's progress calls, which come between rows and, while a multi-scan
// file is taken in, between the rows of each scan: stops the read when asked to, and a file whose
// scans are too many or pass over its blocks too often.
struct ScanGuard {
    jpeg_progress_mgr pub;
    const std::atomic<bool>* cancel;
    int maxScans;
    int64_t maxVisits;  // block visits of all scans; 0 until the header has told the blocks
    int64_t visits;
    int lastScan;
    JDIMENSION lastRow;
};

void Stop(j_common_ptr cinfo)
{
    cinfo->err->msg_code = JERR_NOTIMPL;  // reported as the abort of this file
    cinfo->err->error_exit(cinfo);
}

void WatchScans(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* guard = reinterpret_cast<ScanGuard*>(common->progress);
    if (guard->cancel && guard->cancel->load(std::memory_order_relaxed)) Stop(common);
    if (cinfo->input_scan_number > guard->maxScans) Stop(common);
    if (cinfo->input_scan_number == guard->lastScan && cinfo->input_iMCU_row == guard->lastRow) return;
    guard->lastScan = cinfo->input_scan_number;
    guard->lastRow = cinfo->input_iMCU_row;
    for (int i = 0; i < cinfo->comps_in_scan; ++i)
        guard->visits += static_cast<int64_t>(cinfo->cur_comp_info[i]->width_in_blocks) * cinfo->cur_comp_info[i]->v_samp_factor;
    if (guard->maxVisits > 0 && guard->visits > guard->maxVisits) Stop(common);
}

// Plain functions run under CallJpeg; they hold nothing that needs destroying.
struct HeaderCall {
    j_decompress_ptr cinfo;
    boolean requireImage;
};
void DoReadHeader(void* p)
{
    auto* c = static_cast<HeaderCall*>(p);
    jpeg_read_header(c->cinfo, c->requireImage);
}
struct SaverCall {
    j_decompress_ptr cinfo;
    JpegSegmentSaver* saver;
};
void DoInstallSaver(void* p)
{
    auto* c = static_cast<SaverCall*>(p);
    InstallJpegSegmentSaver(c->cinfo, *c->saver);
}
void DoStartDecompress(void* p) { jpeg_start_decompress(static_cast<j_decompress_ptr>(p)); }
struct ScanCall {
    j_decompress_ptr cinfo;
    JSAMPROW row;
    JDIMENSION got;
};
void DoReadScanline(void* p)
{
    auto* c = static_cast<ScanCall*>(p);
    c->got = jpeg_read_scanlines(c->cinfo, &c->row, 1);
}
void DoFinishDecompress(void* p) { jpeg_finish_decompress(static_cast<j_decompress_ptr>(p)); }

// How each colour space of a file is read: the member's value, samples, and the decoder's output
// (RGB and YCbCr straight into the buffer's blue, green, red order).
struct ColourSpaceRow {
    J_COLOR_SPACE file;
    TJpegColorSpace member;
    int32_t samples;
    J_COLOR_SPACE output;
};
const ColourSpaceRow kColourSpaces[] = {
    {JCS_GRAYSCALE, jcGrayScale, 1, JCS_GRAYSCALE}, {JCS_RGB, jcRGB, 3, JCS_EXT_BGR},
    {JCS_YCbCr, jcYCbCr, 3, JCS_EXT_BGR},          {JCS_CMYK, jcCMYK, 4, JCS_CMYK},
    {JCS_YCCK, jcYCbCrK, 4, JCS_CMYK},
};

// Owns one decoder for the length of a read; destroys it however the read ends.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    JpegStreamSource source{};
    JpegSegmentSaver segments{};
    ScanGuard guard{};
    bool created = false;
    ~Decoder()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// A decoder that reports through `aborted` and stops at the limits or when cancelled.
std::unique_ptr<Decoder> CreateDecoder(bool& aborted, const TJpegLimits& limits, const std::atomic<bool>* cancel)
{
    auto dec = std::make_unique<Decoder>();
    InitJpegErrorManager(dec->errors, &aborted);
    dec->cinfo.err = &dec->errors.pub;
    dec->guard.pub.progress_monitor = WatchScans;
    dec->guard.cancel = cancel;
    dec->guard.maxScans = limits.MaxProgressiveScans;
    dec->guard.lastScan = -1;
    dec->segments.maxSegments = limits.MaxSegments;
    dec->segments.maxBytes = limits.MaxSegmentBytes;
    return dec;
}

// Creating the decompressor may already fail (out of memory), so it runs under CallJpeg too.
void DoCreateDecompress(void* p)
{
    auto* cinfo = static_cast<j_decompress_ptr>(p);
    jpeg_CreateDecompress(cinfo, JPEG_LIB_VERSION, sizeof(*cinfo));
}
void StartDecoder(Decoder& dec)
{
    CallJpeg(dec.errors, DoCreateDecompress, &dec.cinfo);
    dec.created = true;
    dec.cinfo.progress = &dec.guard.pub;  // the create call clears the whole struct but its error manager
}

int ScaleDenominator(const TIOParams& params, int32_t storedWidth, int32_t storedHeight)
{
    switch (params.JpegScale) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 0:
        if (params.ImageWidth <= 0 || params.ImageHeight <= 0) return 1;
        for (int n = 3; n >= 0; --n)
            if ((storedWidth >> n) >= params.ImageWidth && (storedHeight >> n) >= params.ImageHeight) return 1 << n;
        return 1;
    default: return 1;
    }
}

// The largest of 8, 4 and 2 whose reduction `keeps` accepts, else 1; sizes rounded up as libjpeg
// rounds them.
int ReductionKept(const jpeg_decompress_struct& cinfo, const std::function<bool(int32_t, int32_t)>& keeps)
{
    for (int denominator = 8; denominator > 1; denominator /= 2) {
        const auto w = static_cast<int32_t>((cinfo.image_width + denominator - 1) / denominator);
        const auto h = static_cast<int32_t>((cinfo.image_height + denominator - 1) / denominator);
        if (keeps(w, h)) return denominator;
    }
    return 1;
}

// Takes the decoder's scanlines into rows of the buffer's format, counting them into `rows` (which
// outlives a read that fails) and reporting progress.
class RowReader {
public:
    RowReader(Decoder& dec, TPixelFormat format, bool invertCmyk, const TSrgbTransform* cmykProfile,
              TProgressContext& context, int32_t& rows)
        : dec_(dec), format_(format), invertCmyk_(invertCmyk), cmykProfile_(cmykProfile), context_(context),
          aborted_(context.Aborted()),
          rows_(rows), width_(static_cast<int32_t>(dec.cinfo.output_width)), work_(static_cast<size_t>(width_) * 4),
          scan_{&dec.cinfo, nullptr, 0}
    {
        const int32_t height = Height();
        context_.PercentPerRow = height > 0 ? 100.0 / height : 0.0;
        context_.RowsDone = 0;
    }

    int32_t Width() const { return width_; }
    int32_t Height() const { return static_cast<int32_t>(dec_.cinfo.output_height); }
    int32_t Rows() const { return rows_; }
    bool MoreToCome() const { return dec_.cinfo.output_scanline < dec_.cinfo.output_height; }

    // One scanline into `target`; false when nothing more comes.
    bool Read(uint8_t* target)
    {
        const J_COLOR_SPACE space = dec_.cinfo.out_color_space;
        const bool expandGray = space == JCS_GRAYSCALE && format_ != pf8g;
        const bool convertCmyk = space == JCS_CMYK && format_ == pf24RGB;
        scan_.row = expandGray || convertCmyk ? work_.data() : target;
        CallJpeg(dec_.errors, DoReadScanline, &scan_);
        if (aborted_) return false;
        if (expandGray) {
            for (int32_t x = 0; x < width_; ++x) std::memset(target + 3 * x, work_[x], 3);
        } else if (convertCmyk) {
            if (invertCmyk_)
                for (auto& v : work_) v = static_cast<uint8_t>(255 - v);
            if (cmykProfile_) cmykProfile_->CmykToBgr(work_.data(), target, width_);
            else CmykToBgr(work_.data(), target, width_);
        }
        return Counted();
    }

    // One scanline decoded and let go as the decoder gives it: nobody sees its colours.
    bool Skip()
    {
        scan_.row = work_.data();
        CallJpeg(dec_.errors, DoReadScanline, &scan_);
        if (aborted_) return false;
        return Counted();
    }

private:
    bool Counted()
    {
        rows_ += static_cast<int32_t>(scan_.got);
        context_.RowsDone += static_cast<int32_t>(scan_.got);
        if (context_.Callback) {
            const int percent = static_cast<int>(context_.RowsDone * context_.PercentPerRow);
            if (percent != lastPercent_) {
                context_.Callback(percent);
                lastPercent_ = percent;
            }
        }
        return scan_.got != 0;
    }

    Decoder& dec_;
    const TPixelFormat format_;
    const bool invertCmyk_;
    const TSrgbTransform* const cmykProfile_;
    TProgressContext& context_;
    bool& aborted_;
    int32_t& rows_;
    const int32_t width_;
    std::vector<uint8_t> work_;
    ScanCall scan_;
    int lastPercent_ = -1;
};

// With JpegLoadExifThumbnail the EXIF thumbnail stands in for the picture when there is one: a
// header-only read finds it. True when it was given; otherwise the wished size is put back.
bool SubstituteExifThumbnail(TStream& input, TStream* tablesStream, TImageBuffer& image, TIOParams& params,
                             TProgressContext& context, const TJpegReadOptions& options)
{
    if (params.ExifThumbnail) params.ExifThumbnail->FreeImage(true);
    params.JpegLoadExifThumbnail = false;
    const int32_t wishedWidth = params.ImageWidth, wishedHeight = params.ImageHeight;
    const int64_t start = input.Position();
    TJpegReadOptions header = options;
    header.HeaderOnly = true;
    header.ReadMetadata = true;
    header.ReadIccProfile = false;
    header.MaxRows = -1;
    ReadJpegStream(input, tablesStream, image, params, context, header);
    input.SetPosition(start);
    params.JpegLoadExifThumbnail = true;
    if (params.ExifThumbnail && !params.ExifThumbnail->IsEmpty()) {
        image.Assign(*params.ExifThumbnail);
        return true;
    }
    params.ImageWidth = wishedWidth;
    params.ImageHeight = wishedHeight;
    params.SourceWidth = wishedWidth;
    params.SourceHeight = wishedHeight;
    return false;
}

// Attaches the stream, after the tables of an abbreviated one when given, and reads the header
// with its APPn and COM segments kept, within the limits. False when there is no header to go on.
bool ReadHeader(Decoder& dec, TStream& input, TStream* tablesStream, bool& aborted)
{
    if (!aborted) {
        if (tablesStream && tablesStream != &input) {
            AttachJpegSource(&dec.cinfo, dec.source, *tablesStream, &aborted);
            HeaderCall tables{&dec.cinfo, FALSE};
            CallJpeg(dec.errors, DoReadHeader, &tables);
        }
        AttachJpegSource(&dec.cinfo, dec.source, input, &aborted);
    }
    if (aborted) return false;
    SaverCall saver{&dec.cinfo, &dec.segments};
    CallJpeg(dec.errors, DoInstallSaver, &saver);
    HeaderCall header{&dec.cinfo, TRUE};
    CallJpeg(dec.errors, DoReadHeader, &header);
    return !aborted;
}

// The header's facts into the parameters, and the decoder set to give the buffer's colours at the
// wished scale with the wished DCT.
void ConfigureFromHeader(jpeg_decompress_struct& cinfo, TIOParams& params, const TJpegReadOptions& options)
{
    params.SetPageCount(1);
    params.BitsPerSample = 8;
    cinfo.out_color_space = JCS_UNKNOWN;
    for (const ColourSpaceRow& row : kColourSpaces)
        if (row.file == cinfo.jpeg_color_space) {
            params.JpegColorSpace = row.member;
            params.SamplesPerPixel = row.samples;
            cinfo.out_color_space = row.output;
        }
    if (options.RawYCbCr) cinfo.out_color_space = JCS_YCbCr;
    switch (params.JpegDctMethod) {
    case jdmISLOW: cinfo.dct_method = JDCT_ISLOW; break;
    case jdmIFAST: cinfo.dct_method = JDCT_IFAST; break;
    case jdmFLOAT: cinfo.dct_method = JDCT_FLOAT; break;
    default: break;
    }
    params.JfifAspect.reset();
    // A damaged header that gives one density axis only gives it for both: the default resolution
    // stands only for a header that gives neither.
    const uint16_t xDensity = cinfo.X_density ? cinfo.X_density : cinfo.Y_density;
    const uint16_t yDensity = cinfo.Y_density ? cinfo.Y_density : cinfo.X_density;
    if (cinfo.saw_JFIF_marker && cinfo.density_unit == 0) params.JfifAspect = TJfifAspect{xDensity, yDensity};
    if (cinfo.density_unit == 0 || cinfo.density_unit == 1) {
        params.SetHorizontalDpi(xDensity);
        params.SetVerticalDpi(yDensity);
    } else if (cinfo.density_unit == 2) {
        params.SetHorizontalDpi(static_cast<int32_t>(xDensity * 2.54));
        params.SetVerticalDpi(static_cast<int32_t>(yDensity * 2.54));
    } else {
        // A unit JFIF does not define tells no resolution; the members would still hold the last
        // photo's, so a run's file would take its DPI from the file before it.
        params.SetHorizontalDpi(0);
        params.SetVerticalDpi(0);
    }
    params.FreeColorMap();
    params.JpegProgressive = cinfo.progressive_mode != 0;
    params.SourceWidth = static_cast<int32_t>(cinfo.image_width);
    params.SourceHeight = static_cast<int32_t>(cinfo.image_height);
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(options.ScaleKeeps ? ReductionKept(cinfo, options.ScaleKeeps)
                                                                 : ScaleDenominator(params, params.SourceWidth, params.SourceHeight));
    params.JpegScaleUsed = static_cast<int32_t>(cinfo.scale_denom);
    // A reduced picture is resampled further: its chroma doubled without smoothing (libjpeg then
    // upsamples and converts the colours in one pass) measured as close to the exact output, and
    // costs less.
    if (options.ScaleKeeps && cinfo.scale_denom > 1) cinfo.do_fancy_upsampling = FALSE;
}

// Offers the rows to the row consumer. True when it took the picture, whether or not every row
// came; the rows it did not ask for are decoded all the same, so that a damaged end fails the file
// here exactly as it would fail a whole decode.
bool DecodeStreamed(RowReader& reader, const TJpegRowConsumer& consumer, bool& aborted)
{
    // libjpeg's vector colour conversion writes a row that starts on a 32-byte boundary with
    // non-temporal stores, past the cache, and the consumer then reads every byte back from memory;
    // a row one byte past such a boundary is written through the cache.
    std::vector<uint8_t> bytes(static_cast<size_t>(reader.Width()) * 3 + 33);
    uint8_t* const line = bytes.data() + (32 - reinterpret_cast<uintptr_t>(bytes.data()) % 32) % 32 + 1;
    struct RowsEnded {};  // the decoder stopped before the row asked for
    auto rowAt = [&](int32_t y) -> const uint8_t* {
        while (reader.Rows() <= y)
            if (!reader.Read(line)) throw RowsEnded{};
        if (reader.Rows() != y + 1) throw RowsEnded{};  // a row already let go
        return line;
    };
    bool streamed = false;
    try {
        streamed = consumer(reader.Width(), reader.Height(), rowAt);
    } catch (const RowsEnded&) {
        streamed = true;
        aborted = true;
    }
    if (!streamed && reader.Rows() > 0) aborted = true;  // declined after taking rows
    while (streamed && !aborted && reader.MoreToCome())
        if (!reader.Skip()) break;
    if (streamed && reader.Rows() < reader.Height()) aborted = true;
    return streamed;
}

// The rows into the image buffer, up to `maxRows` of them when that is not negative; a buffer that
// would take the decode past `memoryLeft` bytes is not allocated.
void DecodeBuffered(RowReader& reader, TImageBuffer& image, TPixelFormat format, int32_t maxRows, int64_t memoryLeft,
                    bool& aborted)
{
    const int64_t bytes = static_cast<int64_t>(reader.Width()) * reader.Height() * BytesPerPixelOf(format);
    if ((memoryLeft >= 0 && bytes > memoryLeft) || !image.Allocate(reader.Width(), reader.Height(), format))
        aborted = true;
    const int32_t wanted = maxRows < 0 ? image.Height() : maxRows;
    while (!aborted && reader.MoreToCome() && reader.Rows() < wanted)
        if (!reader.Read(image.Row(reader.Rows()))) break;
    if (reader.Rows() < wanted) aborted = true;
}

// Starts the decompression and takes the rows: streamed to the row consumer when it may have them,
// else into the buffer, which may take `memoryLeft` bytes when that is not negative.
void DecodeRows(Decoder& dec, TImageBuffer& image, TIOParams& params, TProgressContext& context,
                const TJpegReadOptions& options, int64_t memoryLeft, int32_t& rows)
{
    bool& aborted = context.Aborted();
    CallJpeg(dec.errors, DoStartDecompress, &dec.cinfo);
    if (aborted) return;
    const bool reduced = static_cast<bool>(options.ScaleKeeps);
    params.ImageWidth = static_cast<int32_t>(reduced ? dec.cinfo.image_width : dec.cinfo.output_width);
    params.ImageHeight = static_cast<int32_t>(reduced ? dec.cinfo.image_height : dec.cinfo.output_height);
    TPixelFormat format = pf24RGB;
    if (options.KeepNativeFormat) {
        if (dec.cinfo.out_color_space == JCS_GRAYSCALE) format = pf8g;
        else if (dec.cinfo.out_color_space == JCS_CMYK) format = pfCMYK;
    }
    std::unique_ptr<TSrgbTransform> cmykProfile;
    if (options.CmykThroughProfile && format == pf24RGB && dec.cinfo.out_color_space == JCS_CMYK &&
        params.EmbeddedIccProfile) {
        cmykProfile = std::make_unique<TSrgbTransform>(params.EmbeddedIccProfile->bytes);
        if (cmykProfile->Source() != ssCmyk) cmykProfile.reset();
    }
    RowReader reader(dec, format, options.InvertCmyk, cmykProfile.get(), context, rows);
    bool streamed = false;
    if (options.RowConsumer && format == pf24RGB && options.MaxRows < 0 && !params.JpegAutoOrient)
        streamed = DecodeStreamed(reader, options.RowConsumer, aborted);
    if (!streamed && !aborted) DecodeBuffered(reader, image, format, options.MaxRows, memoryLeft, aborted);
}

// The kept segments in file order, without the file's first APP0.
void CollectMarkers(const JpegSegmentSaver& saver, TMarkerList& markers)
{
    markers.Clear();
    bool firstApp0 = true;
    for (const TSavedSegment& segment : saver.segments) {
        if (segment.code == JPEG_APP0 && firstApp0) {
            firstApp0 = false;
            continue;
        }
        markers.Add(segment.code, segment.data.data(), static_cast<uint16_t>(segment.data.size()));
    }
}

// Reads on to the end of the image; a damaged tail after the last row changes nothing decoded.
void FinishQuietly(Decoder& dec)
{
    dec.errors.abortFlag = nullptr;
    try {
        CallJpeg(dec.errors, DoFinishDecompress, &dec.cinfo);
    } catch (const EJpegException&) {
        // the rows are whole; the file is not failed for what follows them
    }
}

// Whether the file may be decoded within the limits, judged from its header before libjpeg allocates
// anything for the picture; sets the guard's bound on the scans and libjpeg's own memory ceiling.
bool WithinLimits(Decoder& dec, const TJpegCost& cost, const TJpegLimits& limits)
{
    jpeg_decompress_struct& cinfo = dec.cinfo;
    if (cinfo.out_color_space == JCS_UNKNOWN) return false;  // nothing we can show
    if (static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > limits.MaxDecodePixels) return false;
    if (cost.DataTooShort()) return false;
    if (limits.MaxDecodeMemory > 0) {
        if (cost.CoefficientBytes() > limits.MaxDecodeMemory) return false;
        cinfo.mem->max_memory_to_use = static_cast<long>(limits.MaxDecodeMemory);
    }
    if (limits.MaxScansPerBlock > 0) dec.guard.maxVisits = cost.Blocks * limits.MaxScansPerBlock;
    return true;
}

// Everything libjpeg does for one read: header, rows, kept segments, warnings. Returns the rows.
int32_t RunDecoder(TStream& input, TStream* tablesStream, TImageBuffer& image, TIOParams& params,
                   TProgressContext& context, const TJpegReadOptions& options, int64_t dataBytes)
{
    bool& aborted = context.Aborted();
    const std::unique_ptr<Decoder> dec = CreateDecoder(aborted, options.Limits, options.Cancel);
    jpeg_decompress_struct& cinfo = dec->cinfo;
    int32_t rows = 0;
    bool headerRead = false;
    try {
        StartDecoder(*dec);
        headerRead = ReadHeader(*dec, input, tablesStream, aborted);
        if (headerRead) {
            ConfigureFromHeader(cinfo, params, options);
            const TJpegCost cost = MeasureJpegCost(cinfo, dataBytes);
            if (options.Cost) *options.Cost = cost;
            if (options.HeaderOnly) {
                params.ImageWidth = params.SourceWidth;
                params.ImageHeight = params.SourceHeight;
            } else if (!WithinLimits(*dec, cost, options.Limits)) {
                aborted = true;
            } else {
                const int64_t memory = options.Limits.MaxDecodeMemory;
                DecodeRows(*dec, image, params, context, options, memory > 0 ? memory - cost.CoefficientBytes() : -1, rows);
            }
        }
    } catch (const EJpegException&) {
        aborted = true;
    }
    CollectMarkers(dec->segments, params.JpegMarkers);
    if (!aborted && !options.HeaderOnly && headerRead) FinishQuietly(*dec);
    if (dec->errors.pub.num_warnings > 0) {
        params.JpegWarningCount = static_cast<int32_t>(dec->errors.pub.num_warnings);
        params.JpegWarningCode = LastJpegMessageCode(dec->errors);
        params.JpegPictureDamaged = dec->errors.pictureDamaged;
    }
    return rows;
}

// IPTC from the first APP13 that holds it; EXIF from the first APP1 that parses, settling the
// resolution and, when asked, turning the picture upright (one this read decoded: a header-only read
// leaves the buffer's picture alone); XMP from the first APP1 that has a packet.
void ParseMetadata(TImageBuffer& image, bool decoded, TIOParams& params, const TJpegLimits& limits)
{
    const TMarkerList& markers = params.JpegMarkers;
    for (int32_t i = 0; i < markers.Count(); ++i)
        if (markers.Code(i) == 0xED && params.IptcRecords.LoadFromBuffer(markers.Data(i), markers.Size(i))) break;
    const TJpegThumbnailCodec thumbnails(limits);
    for (int32_t i = 0; i < markers.Count(); ++i) {
        if (markers.Code(i) != 0xE1 || !ParseExifBlock(markers.Data(i), markers.Size(i), params, thumbnails)) continue;
        if (params.HorizontalDpi == 1 && params.VerticalDpi == 1) {
            const double factor = params.ExifResolutionUnit == 3 ? 2.54 : 1.0;
            params.SetHorizontalDpi(static_cast<int32_t>(params.ExifXResolution * factor));
            params.SetVerticalDpi(static_cast<int32_t>(params.ExifYResolution * factor));
        } else {
            params.SetHorizontalDpi(params.HorizontalDpi);
            params.SetVerticalDpi(params.VerticalDpi);
        }
        if (params.JpegAutoOrient && decoded) {
            ApplyExifOrientation(image, params.ExifOrientation);
            params.SetOrientation(1);
        }
        break;
    }
    for (int32_t i = 0; i < markers.Count(); ++i) {
        if (markers.Code(i) != 0xE1) continue;
        const int64_t at = FindXmpPacket(markers.Data(i), markers.Size(i));
        if (at < 0) continue;
        params.XmpPacket.assign(reinterpret_cast<const char*>(markers.Data(i)) + at,
                                markers.Size(i) - static_cast<size_t>(at));
        break;
    }
}

}  // namespace

int32_t ReadJpegStream(TStream& input, TStream* tablesStream, TImageBuffer& image, TIOParams& params,
                       TProgressContext& context, const TJpegReadOptions& options)
{
    if (params.JpegLoadExifThumbnail && SubstituteExifThumbnail(input, tablesStream, image, params, context, options))
        return 0;
    params.JpegWarningCount = 0;
    params.JpegWarningCode = 0;
    params.JpegPictureDamaged = false;
    const int64_t start = FindJpegStart(input);
    if (start < 0) {
        context.Aborted() = true;
        return 0;
    }
    input.SetPosition(start);
    if (options.ReadIccProfile) ReadIccProfileSegments(input, params);
    const int32_t rows = RunDecoder(input, tablesStream, image, params, context, options, input.Size() - start);
    if (options.ReadMetadata) ParseMetadata(image, !options.HeaderOnly, params, options.Limits);
    if (params.JfifAspect) {
        params.JfifAspect->horizontalDpi = params.HorizontalDpi;
        params.JfifAspect->verticalDpi = params.VerticalDpi;
    }
    return rows;
}

int64_t FindJpegStart(TStream& stream)
{
    const int64_t start = stream.Position();
    uint8_t buf[152];
    size_t n = stream.Read(buf, sizeof(buf));
    stream.SetPosition(start);
    for (size_t p = 0; p < 150 && p + 3 <= n; ++p)
        if (buf[p] == 0xFF && buf[p + 1] == 0xD8 && buf[p + 2] == 0xFF) return start + static_cast<int64_t>(p);
    return -1;
}

void ReadIccProfileSegments(TStream& stream, TIOParams& params)
{
    const int64_t start = stream.Position();
    TBufferedReadStream in(stream, 8192);
    std::array<std::vector<uint8_t>, 256> chunks;
    int seen = 0;
    auto byte = [&](int& v) {
        uint8_t b;
        if (in.Read(&b, 1) != 1) return false;
        v = b;
        return true;
    };
    auto length = [&](int& L) {
        int hi, lo;
        if (!byte(hi) || !byte(lo)) return false;
        L = hi << 8 | lo;
        return true;
    };
    for (;;) {
        int b, m, L;
        if (!byte(b)) break;
        if (b != 0xFF) continue;
        if (!byte(m)) break;
        const bool sof = (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC);
        if (sof || m == 0xD9) break;
        if (m == 0xC4 || m == 0xC8 || m == 0xCC || (m >= 0xDA && m <= 0xE1) || (m >= 0xE3 && m <= 0xFE)) {
            if (!length(L)) break;
            if (L > 2) in.SetPosition(in.Position() + (L - 2));
        } else if (m == 0xE2) {
            if (!length(L)) break;
            std::vector<uint8_t> payload(static_cast<size_t>(std::max(L - 2, 0)));
            if (in.Read(payload.data(), payload.size()) != payload.size()) break;
            if (L < 16 || std::memcmp(payload.data(), "ICC_PROFILE", 12) != 0) continue;
            const int s = payload[12], n = payload[13];
            if (s == 0) continue;
            chunks[s - 1].assign(payload.begin() + 14, payload.end());
            if (++seen == n) break;
        }
    }
    size_t total = 0;
    for (const auto& c : chunks) total += c.size();
    if (total > 0) {
        std::vector<uint8_t>& bytes = params.EnsureEmbeddedIccProfile().bytes;
        bytes.clear();
        bytes.reserve(total);
        for (const auto& c : chunks) bytes.insert(bytes.end(), c.begin(), c.end());
    }
    stream.SetPosition(start);
}

}  // namespace velorin
