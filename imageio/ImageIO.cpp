#include "imageio/ImageIO.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imageio/BuiltInCodecs.h"
#include "imageio/ContainerMetadataIO.h"
#include "imageio/FileFormatRegistry.h"
#include "imageio/io/AtomicFile.h"
#include "imageio/io/Stream.h"
#include "imageio/jpeg/JpegLosslessTurn.h"
#include "imageio/jpeg/JpegMarkerUpdate.h"
#include "imaging/ImageProc.h"

namespace velorin {

namespace {

// Takes every byte and keeps none: a copy checked without being written.
class TDiscardStream : public TStream {
public:
    size_t Read(void*, size_t) override { return 0; }
    size_t Write(const void*, size_t count) override
    {
        position_ += static_cast<int64_t>(count);
        size_ = std::max(size_, position_);
        return count;
    }
    int64_t Position() const override { return position_; }
    void SetPosition(int64_t position) override { position_ = position; }
    int64_t Size() const override { return size_; }

private:
    int64_t position_ = 0, size_ = 0;
};

}  // namespace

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
    if (const TBuiltInCodec* codec = FindBuiltInCodec(*entry); codec && entry->Reader) {
        LoadWithCodec(fileName, *codec);
        return;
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

void TImageIO::LoadWithCodec(const std::string& fileName, const TBuiltInCodec& codec)
{
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    params_->ClearMetadata();
    // Saved as JPEG, a photo of another format would take the last JPEG's colour space, and a run
    // would call it damaged.
    if (codec.TypeCode != kTypeJpeg) params_->ClearJpegFileFacts();
    TFileStream file(fileName, TFileStream::OpenRead);
    TBufferedReadStream buffered(file, codec.ReadAhead);
    aborted_ = false;
    TProgressContext context = MakeContext();
    buffer_->RemoveAlphaChannel(false, 0);
    codec.Load(*this, buffered, context);
    SubstituteDefaultDpi();
    if (AutoAdjustDPI) AdjustDpi();
    params_->LastFileName = fileName;
    params_->LastFileType = codec.TypeCode;
    PushResolutionToView();
    if (ViewRefresh) ViewRefresh();
}

void TImageIO::LoadJpegFile(const std::string& fileName) { LoadWithCodec(fileName, JpegCodec()); }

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
    SaveAsEntry(fileName, FindFormatByExtension(FileExtension(fileName)));
}

void TImageIO::SaveFileAs(const std::string& fileName, int32_t typeCode, const TEncoderSettings& settings)
{
    if (fileName.empty()) return;
    ApplyEncoderSettings(*params_, typeCode, settings);
    SaveAsEntry(fileName, FindFormatByType(typeCode));
}

void TImageIO::SaveAsEntry(const std::string& fileName, const TFileFormatInfo* entry)
{
    const TBuiltInCodec* codec = entry ? FindBuiltInCodec(*entry) : nullptr;
    if (!entry || !entry->Writer || (entry->BuiltIn && !codec)) {
        // Formats whose encoders are not part of this program are refused like unknown ones.
        aborted_ = true;
        return;
    }
    if (codec) {
        SaveWithCodec(fileName, *codec);
        return;
    }
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    if (buffer_->PixelFormat() != pf24RGB && buffer_->PixelFormat() != pf1g) buffer_->SetPixelFormat(pf24RGB);
    auto file = std::make_unique<TAtomicFile>(fileName);
    aborted_ = false;
    TProgressContext context = MakeContext();
    params_->LastFileName = fileName;
    params_->LastFileType = entry->TypeCode;
    entry->Writer(file->Stream(), *buffer_, *params_, context);
    PutInPlace(std::move(file));
}

void TImageIO::PutInPlace(std::unique_ptr<TAtomicFile> file)
{
    if (aborted_) return;
    if (!KeepUnrenamed) {
        if (!file->Commit()) aborted_ = true;
    } else if (file->Finish()) {
        KeepUnrenamed(std::move(file));
    } else {
        aborted_ = true;
    }
}

void TImageIO::SaveWithCodec(const std::string& fileName, const TBuiltInCodec& codec)
{
    SaveThrough(fileName, codec.TypeCode,
                [&](TStream& stream, TProgressContext& context) { codec.Save(*this, stream, context); });
}

void TImageIO::SaveThrough(const std::string& fileName, int32_t typeCode,
                           const std::function<void(TStream&, TProgressContext&)>& save)
{
    aborted_ = true;
    FinishGuard finish(*this);
    if (!PrepareBuffer()) return;
    auto file = std::make_unique<TAtomicFile>(fileName);
    aborted_ = false;
    TProgressContext context = MakeContext();
    save(file->Stream(), context);
    PutInPlace(std::move(file));
    params_->LastFileName = fileName;
    params_->LastFileType = typeCode;
}

void TImageIO::SaveJpegFile(const std::string& fileName) { SaveWithCodec(fileName, JpegCodec()); }

bool TImageIO::SaveJpegTurnedLosslessly(const std::string& sourceFileName, const std::string& fileName, int orientation)
{
    std::vector<uint8_t> source, turned;
    {
        TFileStream file(sourceFileName, TFileStream::OpenRead);
        source.resize(static_cast<size_t>(file.Size()));
        source.resize(file.Read(source.data(), source.size()));
    }
    if (!TurnJpegLosslessly(source, orientation, *params_, turned)) return false;
    source = {};
    aborted_ = true;
    FinishGuard finish(*this);
    auto file = std::make_unique<TAtomicFile>(fileName);
    aborted_ = file->Stream().Write(turned.data(), turned.size()) != turned.size();
    PutInPlace(std::move(file));
    params_->LastFileName = fileName;
    params_->LastFileType = JpegCodec().TypeCode;
    return true;
}

TJpegCopyResult TImageIO::SaveJpegCopy(const std::string& source, const std::string& fileName, const TChangedSegments& changed)
{
    aborted_ = true;
    TFileStream input(source, TFileStream::OpenRead);
    std::unique_ptr<TAtomicFile> file;
    const TJpegCopyResult result = CopyJpeg(input, changed, [&]() -> TStream& {
        file = std::make_unique<TAtomicFile>(fileName);
        return file->Stream();
    });
    if (result != TJpegCopyResult::Written) return result;
    aborted_ = false;
    PutInPlace(std::move(file));
    return aborted_ ? TJpegCopyResult::WriteFailed : result;
}

TJpegCopyResult TImageIO::CheckJpegCopy(const std::string& source, const TChangedSegments& changed)
{
    TFileStream input(source, TFileStream::OpenRead);
    TDiscardStream discard;
    return CopyJpeg(input, changed, [&]() -> TStream& { return discard; });
}

TJpegCopyResult TImageIO::CopyJpeg(TStream& input, const TChangedSegments& changed, const std::function<TStream&()>& output)
{
    const int64_t start = FindJpegStart(input);
    if (start < 0) return TJpegCopyResult::Unsafe;
    input.SetPosition(start);
    if (changed.exif) UpdateExifSegment(*params_);
    if (changed.xmp) UpdateXmpSegment(*params_);
    TMarkerList markers;
    markers.CopyFrom(&params_->JpegMarkers);
    RemoveMultiPictureIndex(markers);  // the copy ends at the end of image
    markers.SortForWriting();
    return CopyJpegAroundSegments(input, output(), markers);
}

TQualitySearchResult TImageIO::SaveFileWithin(const std::string& fileName, int32_t typeCode, const TEncoderSettings& settings,
                                              int64_t maxBytes)
{
    const TFileFormatInfo* entry = FindFormatByType(typeCode);
    const TBuiltInCodec* codec = entry ? FindBuiltInCodec(*entry) : nullptr;
    if (fileName.empty() || !codec || !codec->EncodeAt) {
        SaveFileAs(fileName, typeCode, settings);
        return {};
    }
    ApplyEncoderSettings(*params_, typeCode, settings);
    TQualitySearchResult result;
    SaveThrough(fileName, codec->TypeCode, [&](TStream& stream, TProgressContext& context) {
        std::vector<uint8_t> bytes;
        if (codec->EncodeWithin) {
            result = codec->EncodeWithin(*this, maxBytes, bytes, context);
        } else {
            const auto encode = [&](int32_t quality, std::vector<uint8_t>& out) { codec->EncodeAt(*this, quality, out, context); };
            const auto leaveThumbnailOut = [&] {
                if (ContainerThumbnailBytes(*params_) == 0) return false;
                params_->ContainerExifThumbnail = false;
                return true;
            };
            result = EncodeWithinByQuality(encode, settings.quality, maxBytes, bytes, context, leaveThumbnailOut);
            params_->ContainerExifThumbnail = true;  // for the next save of the same photo
        }
        if (!aborted_ && stream.Write(bytes.data(), bytes.size()) != bytes.size()) aborted_ = true;
    });
    return result;
}

}  // namespace velorin
