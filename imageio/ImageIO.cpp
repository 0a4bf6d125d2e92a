#include "imageio/ImageIO.h"

#include <cstring>

#include "imageio/io/AtomicFile.h"
#include "imageio/metadata/ExifBlock.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/metadata/IptcInfoList.h"
#include "imageio/jpeg/JpegReader.h"
#include "imageio/jpeg/JpegThumbnailCodec.h"
#include "imageio/jpeg/JpegWriter.h"
#include "imageio/metadata/ExifSignature.h"
#include "imageio/metadata/XmpBlock.h"
#include "imageio/metadata/ResolutionResource.h"
#include "imageio/formats/BmpCodec.h"
#include "imageio/formats/PngCodec.h"
#include "imageio/formats/PnmCodec.h"
#include "imageio/formats/TiffCodec.h"
#include "imageio/io/Stream.h"
#include "imaging/ImageProc.h"

namespace velorin {

namespace {

// Runs FinishWork when the operation ends, also through an exception.
class FinishGuard {
public:
    explicit FinishGuard(TImageIO& io) : io_(io) {}
    ~FinishGuard() { io_.FinishWork(); }

private:
    TImageIO& io_;
};

bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

TImageIO::TImageIO() : ownBuffer_(std::make_unique<TImageBuffer>()), buffer_(ownBuffer_.get())
{
    params_ = std::make_unique<TIOParams>(this);
}

TImageIO::TImageIO(TImageBuffer* attached) : buffer_(attached) { params_ = std::make_unique<TIOParams>(this); }

TImageIO::~TImageIO() = default;

void TImageIO::FinishWork()
{
    ReportProgress(100);
    if (OnFinishWork) OnFinishWork(*this);
}

void TImageIO::ReportProgress(int percent)
{
    if (OnProgress) OnProgress(*this, percent);
}

void TImageIO::PushResolutionToView()
{
    if (ViewSetResolution && params_) ViewSetResolution(params_->HorizontalDpi, params_->VerticalDpi);
}

TProgressContext TImageIO::MakeContext()
{
    TProgressContext c;
    c.Callback = [this](int p) { ReportProgress(p); };
    c.AbortFlag = &aborted_;
    return c;
}

void TImageIO::LoadFile(const std::string& fileName)
{
    if (!buffer_) return;
    if (fileName.empty()) {
        aborted_ = true;
        FinishWork();
        return;
    }
    if (StartsWithNoCase(fileName, "http://") || StartsWithNoCase(fileName, "https://") ||
        StartsWithNoCase(fileName, "ftp://") || FileExtension(fileName) == ".avi") {
        // Network and video-frame loaders are not part of this program.
        aborted_ = true;
        FinishWork();
        return;
    }
    const TFileFormatInfo* entry = FindFormatByExtension(FileExtension(fileName));
    if (!entry) {
        aborted_ = true;
        FinishWork();
        return;
    }
    if (entry->BuiltIn && entry->TypeCode == kTypeJpeg) {
        LoadJpegFile(fileName);
        return;
    }
    if (entry->BuiltIn) {
        TCodecRead read = nullptr;
        switch (entry->TypeCode) {
        case kTypePnm: read = ReadPnmStream; break;
        case kTypePng: read = ReadPngStream; break;
        case kTypeTiff: read = ReadTiffStream; break;
        case kTypeBmp: read = ReadBmpStream; break;
        default: break;
        }
        if (read) {
            LoadWithCodec(fileName, entry->TypeCode, read);
            return;
        }
    }
    params_->LastFileName.clear();
    params_->LastFileType = 0;
    params_->ClearMetadata();
    if (!entry->Reader || entry->BuiltIn) {
        // Built-in formats without a codec of ours cannot be decoded here.
        aborted_ = true;
        FinishWork();
        return;
    }
    aborted_ = true;
    FinishGuard finish(*this);
    TFileStream file(fileName, TFileStream::OpenRead);
    aborted_ = false;
    TProgressContext context = MakeContext();
    params_->LastFileName = fileName;
    params_->LastFileType = entry->TypeCode;
    try {
        entry->Reader(file, *buffer_, *params_, false, context);
    } catch (const std::exception&) {
        aborted_ = true;
    }
    if (!aborted_) {
        if (AutoAdjustDPI) AdjustDpi();
        PushResolutionToView();
    }
    if (ViewRefresh) ViewRefresh();
}

void TImageIO::SubstituteDefaultDpi()
{
    if (params_->HorizontalDpi < 2) params_->SetHorizontalDpi(DefaultHorizontalDpi);
    if (params_->VerticalDpi < 2) params_->SetVerticalDpi(DefaultVerticalDpi);
}

void TImageIO::LoadWithCodec(const std::string& fileName, int32_t typeCode, TCodecRead read)
{
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    params_->ClearMetadata();
    TFileStream file(fileName, TFileStream::OpenRead);
    TBufferedReadStream buffered(file, 65536);
    aborted_ = false;
    TProgressContext context = MakeContext();
    buffer_->RemoveAlphaChannel(false, 0);
    params_->SetHorizontalDpi(0);
    params_->SetVerticalDpi(0);
    read(buffered, *buffer_, *params_, context);
    SubstituteDefaultDpi();
    params_->LastFileName = fileName;
    params_->LastFileType = typeCode;
    PushResolutionToView();
    if (ViewRefresh) ViewRefresh();
}

void TImageIO::LoadJpegFile(const std::string& fileName)
{
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    params_->ClearMetadata();
    TFileStream file(fileName, TFileStream::OpenRead);
    TBufferedReadStream buffered(file, 8192);
    aborted_ = false;
    TProgressContext context = MakeContext();
    buffer_->RemoveAlphaChannel(false, 0);
    TJpegReadOptions options;
    options.KeepNativeFormat = params_->NativePixelFormat;
    if (!AutoAdjustDPI) options.RowConsumer = JpegRowConsumer;
    options.Limits = JpegLimits;
    if (!AutoAdjustDPI) options.ScaleKeeps = JpegScaleKeeps;
    options.Cancel = JpegCancel;
    ReadJpegStream(buffered, nullptr, *buffer_, *params_, context, options);
    SubstituteDefaultDpi();
    if (AutoAdjustDPI) AdjustDpi();
    params_->LastFileName = fileName;
    params_->LastFileType = kTypeJpeg;
    PushResolutionToView();
    if (ViewRefresh) ViewRefresh();
}

void TImageIO::AdjustDpi()
{
    TIOParams& p = *params_;
    if (!PrepareBuffer() || p.HorizontalDpi <= 0 || p.VerticalDpi <= 0 || p.HorizontalDpi == p.VerticalDpi ||
        buffer_->IsEmpty() || p.ImageWidth <= 0 || p.ImageHeight <= 0)
        return;
    if (p.ImageHeight < p.ImageWidth) {
        p.ImageHeight = static_cast<int32_t>(static_cast<double>(p.ImageHeight) / p.VerticalDpi * p.HorizontalDpi);
        p.VerticalDpi = p.HorizontalDpi;
    } else {
        p.ImageWidth = static_cast<int32_t>(static_cast<double>(p.ImageWidth) / p.HorizontalDpi * p.VerticalDpi);
        p.HorizontalDpi = p.VerticalDpi;
    }
    TImageProc proc(buffer_);
    if (FilteredAdjustDPI) {
        buffer_->SetPixelFormat(pf24RGB);
        proc.Resample(p.ImageWidth, p.ImageHeight, rfFastLinear);
    } else {
        proc.Resample(p.ImageWidth, p.ImageHeight, rfNone);
    }
}

void TImageIO::SaveFile(const std::string& fileName)
{
    if (fileName.empty()) return;
    const std::string ext = FileExtension(fileName);
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jif") {
        SaveJpegFile(fileName);
        return;
    }
    if (ext == ".tif" || ext == ".tiff" || ext == ".fax" || ext == ".g3f" || ext == ".g3n") {
        SaveWithCodec(fileName, kTypeTiff, WriteTiffStream);
        return;
    }
    if (ext == ".png") {
        SaveWithCodec(fileName, kTypePng, WritePngStream);
        return;
    }
    if (ext == ".bmp" || ext == ".dib" || ext == ".rle") {
        SaveWithCodec(fileName, kTypeBmp, WriteBmpStream);
        return;
    }
    if (ext == ".pxm" || ext == ".pbm" || ext == ".pgm" || ext == ".ppm") {
        SaveWithCodec(fileName, kTypePnm, WritePnmStream);
        return;
    }
    const TFileFormatInfo* entry = FindFormatByExtension(ext);
    if (!entry || !entry->Writer || entry->BuiltIn) {
        // Formats whose encoders are not part of this program are refused like unknown ones.
        aborted_ = true;
        return;
    }
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    if (buffer_->PixelFormat() != pf24RGB && buffer_->PixelFormat() != pf1g) buffer_->SetPixelFormat(pf24RGB);
    TAtomicFile file(fileName);
    aborted_ = false;
    TProgressContext context = MakeContext();
    params_->LastFileName = fileName;
    params_->LastFileType = entry->TypeCode;
    entry->Writer(file.Stream(), *buffer_, *params_, context);
    if (!aborted_ && !file.Commit()) aborted_ = true;
}

void TImageIO::SaveWithCodec(const std::string& fileName, int32_t typeCode, TCodecWrite write)
{
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    TAtomicFile file(fileName);
    aborted_ = false;
    TProgressContext context = MakeContext();
    write(file.Stream(), *buffer_, *params_, context);
    if (!aborted_ && !file.Commit()) aborted_ = true;
    params_->LastFileName = fileName;
    params_->LastFileType = typeCode;
}

namespace {

// An APP1 payload in place of the segment at `at` (-1: appended); an empty or oversized one removes it.
void PutSegment(TMarkerList& markers, int32_t at, const std::vector<uint8_t>& block)
{
    const bool fits = !block.empty() && block.size() <= 65533;
    if (at >= 0 && fits) markers.Replace(at, 0xE1, static_cast<uint16_t>(block.size()), block.data());
    else if (at >= 0) markers.Delete(at);
    else if (fits) markers.Add(0xE1, block.data(), static_cast<uint16_t>(block.size()));
}

}  // namespace

void TImageIO::SaveJpegFile(const std::string& fileName)
{
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    if (buffer_->PixelFormat() != pf24RGB && buffer_->PixelFormat() != pf1g) buffer_->SetPixelFormat(pf24RGB);
    TAtomicFile file(fileName);
    aborted_ = false;
    TProgressContext context = MakeContext();
    TIOParams& p = *params_;
    TMarkerList& markers = p.JpegMarkers;

    UpdateResolutionResource(markers, p.HorizontalDpi, p.VerticalDpi);
    if (p.IptcRecords.Modified() || (p.IptcRecords.Count() > 0 && markers.Count() == 0)) {
        std::vector<uint8_t> block = p.IptcRecords.SaveToBuffer(true);
        int32_t at = markers.IndexOf(0xED);
        if (!block.empty() && block.size() <= 65533) {
            if (at >= 0) markers.Replace(at, 0xED, static_cast<uint16_t>(block.size()), block.data());
            else markers.Add(0xED, block.data(), static_cast<uint16_t>(block.size()));
        } else if (block.empty() && at >= 0) {
            markers.Delete(at);
        }
    }
    if (p.HasExifData) {
        // A block too long for one segment loses its thumbnail first, then its maker note;
        // when even that does not fit the photo is saved without EXIF rather than not at all.
        const TJpegThumbnailCodec thumbnails;
        std::vector<uint8_t> block = BuildExifBlock(p, thumbnails);
        if (block.size() > 65533) block = BuildExifBlock(p, thumbnails, {false, true});
        if (block.size() > 65533) block = BuildExifBlock(p, thumbnails, {false, false});
        // The new segments take the old ones' places, so segments of one kind keep their order.
        int32_t at = -1;
        for (int32_t i = 0; i < markers.Count() && at < 0; ++i)
            if (markers.Code(i) == 0xE1 && IsExifBlock(markers.Data(i), markers.Size(i))) at = i;
        PutSegment(markers, at, block);
    }
    int32_t xmpAt = -1;
    for (int32_t i = 0; i < markers.Count() && xmpAt < 0; ++i)
        if (markers.Code(i) == 0xE1 && FindXmpPacket(markers.Data(i), markers.Size(i)) >= 0) xmpAt = i;
    PutSegment(markers, xmpAt, p.XmpPacket.empty() ? std::vector<uint8_t>{} : BuildXmpBlock(p.XmpPacket));

    WriteJpegStream(file.Stream(), *buffer_, p, context);
    if (!aborted_ && !file.Commit()) aborted_ = true;
    p.LastFileName = fileName;
    p.LastFileType = kTypeJpeg;
}

}  // namespace velorin
