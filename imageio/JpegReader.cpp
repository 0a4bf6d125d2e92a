#include "imageio/JpegReader.h"

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "imageio/CmykColour.h"
#include "imageio/ExifBlock.h"
#include "imageio/ExifOrientation.h"
#include "imageio/JpegErrorManager.h"
#include "imageio/JpegException.h"
#include "imageio/JpegStreamSource.h"
#include "imageio/JpegThumbnailCodec.h"
#include "imageio/MetadataBlocks.h"

namespace velorin {

namespace {

// Counts the scans of a progressive file as libjpeg reads them and stops a file with too many.
struct ScanLimit {
    jpeg_progress_mgr pub;
    int maxScans;
};

void CheckScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* limit = reinterpret_cast<ScanLimit*>(cinfo->progress);
    if (d->input_scan_number > limit->maxScans) {
        cinfo->err->msg_code = JERR_NOTIMPL;  // reported as the abort of this file
        cinfo->err->error_exit(cinfo);
    }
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
void DoSaveMarkers(void* p)
{
    auto cinfo = static_cast<j_decompress_ptr>(p);
    jpeg_save_markers(cinfo, JPEG_COM, 0xFFFF);
    for (int m = 0; m < 16; ++m) jpeg_save_markers(cinfo, JPEG_APP0 + m, 0xFFFF);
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
    bool created = false;
    ~Decoder()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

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

}  // namespace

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

int32_t ReadJpegStream(TStream& input, TStream* tablesStream, TImageBuffer& image, TIOParams& params,
                       TProgressContext& context, const TJpegReadOptions& options)
{
    bool& aborted = context.Aborted();

    if (params.JpegLoadExifThumbnail) {
        // The EXIF thumbnail stands in for the picture when there is one: a header-only read finds it.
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
            return 0;
        }
        params.ImageWidth = wishedWidth;
        params.ImageHeight = wishedHeight;
        params.SourceWidth = wishedWidth;
        params.SourceHeight = wishedHeight;
    }

    params.JpegWarningCount = 0;
    params.JpegWarningCode = 0;
    const int64_t start = FindJpegStart(input);
    if (start < 0) {
        aborted = true;
        return 0;
    }
    input.SetPosition(start);
    if (options.ReadIccProfile) ReadIccProfileSegments(input, params);

    auto dec = std::make_unique<Decoder>();
    jpeg_decompress_struct& cinfo = dec->cinfo;
    InitJpegErrorManager(dec->errors, &aborted);
    cinfo.err = &dec->errors.pub;
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    dec->created = true;

    ScanLimit scanLimit{};
    scanLimit.pub.progress_monitor = CheckScans;
    scanLimit.maxScans = options.Limits.MaxProgressiveScans;
    cinfo.progress = &scanLimit.pub;

    int32_t rows = 0;
    std::vector<uint8_t> workRow;
    bool headerRead = false;
    J_COLOR_SPACE fileSpace = JCS_UNKNOWN;
    try {
        if (!aborted) {
            if (tablesStream && tablesStream != &input) {
                AttachJpegSource(&cinfo, dec->source, *tablesStream, &aborted);
                HeaderCall tables{&cinfo, FALSE};
                CallJpeg(dec->errors, DoReadHeader, &tables);
            }
            AttachJpegSource(&cinfo, dec->source, input, &aborted);
        }
        if (!aborted) {
            CallJpeg(dec->errors, DoSaveMarkers, &cinfo);
            HeaderCall header{&cinfo, TRUE};
            CallJpeg(dec->errors, DoReadHeader, &header);
            headerRead = !aborted;
        }
        if (headerRead) {
            params.SetPageCount(1);
            params.BitsPerSample = 8;
            fileSpace = cinfo.jpeg_color_space;
            cinfo.out_color_space = JCS_UNKNOWN;
            for (const ColourSpaceRow& row : kColourSpaces)
                if (row.file == fileSpace) {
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
            if (cinfo.density_unit == 0 || cinfo.density_unit == 1) {
                params.SetHorizontalDpi(cinfo.X_density);
                params.SetVerticalDpi(cinfo.Y_density);
            } else if (cinfo.density_unit == 2) {
                params.SetHorizontalDpi(static_cast<int32_t>(cinfo.X_density * 2.54));
                params.SetVerticalDpi(static_cast<int32_t>(cinfo.Y_density * 2.54));
            }
            params.FreeColorMap();
            params.JpegProgressive = cinfo.progressive_mode != 0;
            params.SourceWidth = static_cast<int32_t>(cinfo.image_width);
            params.SourceHeight = static_cast<int32_t>(cinfo.image_height);
            cinfo.scale_num = 1;
            cinfo.scale_denom = static_cast<unsigned>(ScaleDenominator(params, params.SourceWidth, params.SourceHeight));
            params.JpegScaleUsed = static_cast<int32_t>(cinfo.scale_denom);

            if (options.HeaderOnly) {
                params.ImageWidth = params.SourceWidth;
                params.ImageHeight = params.SourceHeight;
            } else if (cinfo.out_color_space == JCS_UNKNOWN ||
                       static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > options.Limits.MaxDecodePixels) {
                aborted = true;  // nothing we can show, or more pixels than any photograph has
            } else {
                CallJpeg(dec->errors, DoStartDecompress, &cinfo);
                if (!aborted) {
                    const int32_t w = static_cast<int32_t>(cinfo.output_width);
                    const int32_t h = static_cast<int32_t>(cinfo.output_height);
                    params.ImageWidth = w;
                    params.ImageHeight = h;
                    workRow.resize(static_cast<size_t>(w) * 4);
                    TPixelFormat format = pf24RGB;
                    if (options.KeepNativeFormat) {
                        if (cinfo.out_color_space == JCS_GRAYSCALE) format = pf8g;
                        else if (cinfo.out_color_space == JCS_CMYK) format = pfCMYK;
                    }
                    context.PercentPerRow = h > 0 ? 100.0 / h : 0.0;
                    context.RowsDone = 0;
                    int lastPercent = -1;
                    ScanCall scan{&cinfo, nullptr, 0};
                    // One scanline into `target` in the buffer's format; false when nothing more comes.
                    auto readRow = [&](uint8_t* target) {
                        const bool viaWork = (cinfo.out_color_space == JCS_GRAYSCALE && format != pf8g) ||
                                             (cinfo.out_color_space == JCS_CMYK && format == pf24RGB);
                        scan.row = viaWork ? workRow.data() : target;
                        CallJpeg(dec->errors, DoReadScanline, &scan);
                        if (aborted) return false;
                        if (cinfo.out_color_space == JCS_GRAYSCALE && format != pf8g) {
                            for (int32_t x = 0; x < w; ++x) std::memset(target + 3 * x, workRow[x], 3);
                        } else if (cinfo.out_color_space == JCS_CMYK && format == pf24RGB) {
                            if (options.InvertCmyk)
                                for (auto& v : workRow) v = static_cast<uint8_t>(255 - v);
                            CmykToBgr(workRow.data(), target, w);
                        }
                        rows += static_cast<int32_t>(scan.got);
                        context.RowsDone += static_cast<int32_t>(scan.got);
                        if (context.Callback) {
                            int p = static_cast<int>(context.RowsDone * context.PercentPerRow);
                            if (p != lastPercent) {
                                context.Callback(p);
                                lastPercent = p;
                            }
                        }
                        return scan.got != 0;
                    };
                    bool streamed = false;
                    if (options.RowConsumer && format == pf24RGB && options.MaxRows < 0 && !params.JpegAutoOrient) {
                        std::vector<uint8_t> line(static_cast<size_t>(w) * 3);
                        struct RowsEnded {};  // the decoder stopped before the row asked for
                        auto rowAt = [&](int32_t y) -> const uint8_t* {
                            while (rows <= y)
                                if (!readRow(line.data())) throw RowsEnded{};
                            if (rows != y + 1) throw RowsEnded{};  // a row already let go
                            return line.data();
                        };
                        try {
                            streamed = options.RowConsumer(w, h, rowAt);
                        } catch (const RowsEnded&) {
                            streamed = true;
                            aborted = true;
                        }
                        if (!streamed && rows > 0) aborted = true;  // declined after taking rows
                        // The rows nobody asked for are decoded all the same: a damaged end fails
                        // the file here exactly as it would fail a whole decode.
                        while (streamed && !aborted && cinfo.output_scanline < cinfo.output_height)
                            if (!readRow(line.data())) break;
                        if (streamed && rows < h) aborted = true;
                    }
                    if (!streamed && !aborted) {
                        if (!image.Allocate(w, h, format)) aborted = true;
                        const int32_t maxRows = options.MaxRows < 0 ? image.Height() : options.MaxRows;
                        while (!aborted && cinfo.output_scanline < cinfo.output_height && rows < maxRows)
                            if (!readRow(image.Row(rows))) break;
                        if (rows < maxRows) aborted = true;
                    }
                }
            }
        }
    } catch (const EJpegException&) {
        aborted = true;
    }

    // Completion: the kept segments, in file order, without the file's first APP0.
    params.JpegMarkers.Clear();
    bool firstApp0 = true;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 && firstApp0) {
            firstApp0 = false;
            continue;
        }
        params.JpegMarkers.Add(m->marker, m->data, static_cast<uint16_t>(m->data_length));
    }
    if (!aborted && !options.HeaderOnly && headerRead) {
        dec->errors.abortFlag = nullptr;
        try {
            CallJpeg(dec->errors, DoFinishDecompress, &cinfo);
        } catch (const EJpegException&) {
            // a damaged tail after the last row changes nothing already decoded
        }
    }
    const long warnings = dec->errors.pub.num_warnings;
    const int lastCode = LastJpegMessageCode(dec->errors);
    dec.reset();
    if (warnings > 0) {
        params.JpegWarningCount = static_cast<int32_t>(warnings);
        params.JpegWarningCode = lastCode;
    }

    if (options.ReadMetadata) {
        for (int32_t i = 0; i < params.JpegMarkers.Count(); ++i)
            if (params.JpegMarkers.Code(i) == 0xED &&
                params.IptcRecords.LoadFromBuffer(params.JpegMarkers.Data(i), params.JpegMarkers.Size(i)))
                break;
        for (int32_t i = 0; i < params.JpegMarkers.Count(); ++i) {
            if (params.JpegMarkers.Code(i) != 0xE1 ||
                !ParseExifBlock(params.JpegMarkers.Data(i), params.JpegMarkers.Size(i), params, TJpegThumbnailCodec(options.Limits)))
                continue;
            if (params.HorizontalDpi == 1 && params.VerticalDpi == 1) {
                const double factor = params.ExifResolutionUnit == 3 ? 2.54 : 1.0;
                params.SetHorizontalDpi(static_cast<int32_t>(params.ExifXResolution * factor));
                params.SetVerticalDpi(static_cast<int32_t>(params.ExifYResolution * factor));
            } else {
                params.SetHorizontalDpi(params.HorizontalDpi);
                params.SetVerticalDpi(params.VerticalDpi);
            }
            if (params.JpegAutoOrient) {
                ApplyExifOrientation(image, params.ExifOrientation);
                params.SetOrientation(1);
            }
            break;
        }
        for (int32_t i = 0; i < params.JpegMarkers.Count(); ++i) {
            if (params.JpegMarkers.Code(i) != 0xE1) continue;
            int64_t at = FindXmpPacket(params.JpegMarkers.Data(i), params.JpegMarkers.Size(i));
            if (at < 0) continue;
            params.XmpPacket.assign(reinterpret_cast<const char*>(params.JpegMarkers.Data(i)) + at,
                                    params.JpegMarkers.Size(i) - static_cast<size_t>(at));
            break;
        }
    }
    return rows;
}

}  // namespace velorin
