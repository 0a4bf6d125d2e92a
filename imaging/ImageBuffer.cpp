#include "imaging/ImageBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "imaging/ExactMath.h"

namespace velorin {

namespace {

constexpr uint64_t kFallbackThreshold = 33554432;  // 32 MiB
constexpr uint64_t kMinSplitBlock = 10485760;

uint64_t TotalPhysicalMemory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

bool PreadAll(int fd, uint8_t* data, size_t size, off_t offset)
{
    while (size > 0) {
        ssize_t n = pread(fd, data, size, offset);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool PwriteAll(int fd, const uint8_t* data, size_t size, off_t offset)
{
    while (size > 0) {
        ssize_t n = pwrite(fd, data, size, offset);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Restores the access hints of two buffers when a streaming operation ends.
class HintScope {
public:
    HintScope(TImageBuffer& source, TImageBuffer& target)
        : source_(source), target_(target), sourceHint_(source.AccessHint()), targetHint_(target.AccessHint())
    {
        if (&source != &target) {
            source.SetAccessHint(ahRead);
            target.SetAccessHint(ahWrite);
        }
    }
    ~HintScope()
    {
        if (&source_ != &target_) {
            source_.SetAccessHint(sourceHint_);
            target_.SetAccessHint(targetHint_);
        }
    }

private:
    TImageBuffer& source_;
    TImageBuffer& target_;
    uint8_t sourceHint_, targetHint_;
};

constexpr size_t kHugePage = 2u << 20;
constexpr size_t kMapFrom = 4u << 20;  // smaller blocks come from the heap

}  // namespace

TImageBuffer::Block& TImageBuffer::Block::operator=(Block&& other) noexcept
{
    if (this != &other) {
        Release();
        start = other.start;
        heap_ = std::move(other.heap_);
        mapped_ = other.mapped_;
        mappedBytes_ = other.mappedBytes_;
        other.start = nullptr;
        other.mapped_ = nullptr;
        other.mappedBytes_ = 0;
    }
    return *this;
}

bool TImageBuffer::Block::Reserve(size_t bytes)
{
    Release();
    if (bytes >= kMapFrom && bytes <= SIZE_MAX - 2 * kHugePage) {
        // A photo's rows are touched once each right after allocation; with huge pages that costs a
        // few dozen page faults instead of one per 4 KiB, which matters most on virtual machines.
        const size_t span = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
        void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            uintptr_t aligned = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) & ~static_cast<uintptr_t>(kHugePage - 1);
            madvise(reinterpret_cast<void*>(aligned), span - (aligned - reinterpret_cast<uintptr_t>(p)), MADV_HUGEPAGE);
            mapped_ = p;
            mappedBytes_ = span;
            start = reinterpret_cast<uint8_t*>(aligned);
            return true;
        }
    }
    if (bytes > SIZE_MAX - 128) return false;
    heap_.reset(new (std::nothrow) uint8_t[bytes + 128]);
    if (!heap_) return false;
    uintptr_t p = reinterpret_cast<uintptr_t>(heap_.get());
    start = reinterpret_cast<uint8_t*>((p + 63) & ~static_cast<uintptr_t>(63));
    return true;
}

void TImageBuffer::Block::Release()
{
    if (mapped_) munmap(mapped_, mappedBytes_);
    mapped_ = nullptr;
    mappedBytes_ = 0;
    heap_.reset();
    start = nullptr;
}

uint64_t TImageBuffer::DefaultFileStoreThreshold()
{
    static const uint64_t threshold = [] {
        uint64_t total = TotalPhysicalMemory();
        return total == 0 ? kFallbackThreshold : static_cast<uint64_t>(static_cast<double>(total) / 1.3);
    }();
    return threshold;
}

uint32_t TImageBuffer::ResolveColour(int32_t colour)
{
    if (colour >= 0) return static_cast<uint32_t>(colour) & 0xFFFFFFu;
    // System colours carry their index in the low byte; the desktop palette we stand in for.
    switch (colour & 0xFF) {
    case 5: return 0xFFFFFF;   // window
    case 8: return 0x000000;   // window text
    case 15: return 0xF0F0F0;  // button face
    case 16: return 0xA0A0A0;  // button shadow
    default: return 0x808080;
    }
}

int32_t TImageBuffer::RowLengthFor(int32_t width, TPixelFormat format)
{
    int64_t bits = static_cast<int64_t>(width) * BitsPerPixelOf(format);
    int64_t len = ((bits + 31) / 32) * 4;
    return len > INT32_MAX ? 0 : static_cast<int32_t>(len);
}

TImageBuffer::TImageBuffer() : fileStoreThreshold_(DefaultFileStoreThreshold()) {}

TImageBuffer::TImageBuffer(int32_t width, int32_t height, TPixelFormat format) : TImageBuffer()
{
    Allocate(width, height, format);
}

TImageBuffer::~TImageBuffer() { ReleaseStore(); }

bool TImageBuffer::IsEmpty() const
{
    return width_ == 0 || height_ == 0 || rowLength_ == 0 || BitsPerPixel() == 0;
}

void TImageBuffer::SetAccessHint(uint8_t hint)
{
    FlushFileRow();
    accessHint_ = hint;
}

bool TImageBuffer::Allocate(int32_t width, int32_t height, TPixelFormat format)
{
    if (allocatedBySelf_ && width == width_ && height == height_ && format == format_ && !IsEmpty()) return true;
    ReleaseStore();
    alpha_.reset();
    allocatedBySelf_ = false;
    if (width <= 0 || height <= 0 || format == pfNone || RowLengthFor(width, format) == 0) {
        width_ = height_ = rowLength_ = 0;
        format_ = pfNone;
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    rowLength_ = RowLengthFor(width, format);
    if (!AllocateStore()) {
        width_ = height_ = rowLength_ = 0;
        format_ = pfNone;
        return false;
    }
    alphaFull_ = false;
    allocatedBySelf_ = true;
    return true;
}

bool TImageBuffer::AllocateStore()
{
    uint64_t imageSize = static_cast<uint64_t>(rowLength_) * static_cast<uint64_t>(height_);
    if (location_ == slPlatformBitmap) return AllocatePlatform(imageSize);
    if (location_ == slTempFile && imageSize < fileStoreThreshold_) location_ = slInMemory;
    else if (location_ == slInMemory && imageSize > fileStoreThreshold_) location_ = slTempFile;

    if (location_ == slTempFile) {
        if (AllocateTempFile(imageSize)) return true;
        location_ = slInMemory;
        return AllocateInMemory(imageSize);
    }
    if (AllocateInMemory(imageSize)) return true;
    location_ = slTempFile;
    return AllocateTempFile(imageSize);
}

bool TImageBuffer::AllocateInMemory(uint64_t imageSize)
{
    if (imageSize > SIZE_MAX - 128) return false;
    Block one;
    if (one.Reserve(static_cast<size_t>(imageSize))) {
        blocks_.push_back(std::move(one));
        rowsPerBlock_ = height_;
        return true;
    }
    // One block could not be had: split the rows, doubling the block count on every failure.
    for (int64_t count = 4;; count *= 2) {
        int64_t rows = (height_ + count - 1) / count;
        uint64_t blockSize = static_cast<uint64_t>(rows) * static_cast<uint64_t>(rowLength_);
        if (count > 4 && blockSize < kMinSplitBlock) return false;
        std::vector<Block> parts;
        bool ok = true;
        for (int64_t first = 0; first < height_; first += rows) {
            Block b;
            if (!b.Reserve(static_cast<size_t>(blockSize))) { ok = false; break; }
            parts.push_back(std::move(b));
        }
        if (ok) {
            blocks_ = std::move(parts);
            rowsPerBlock_ = static_cast<int32_t>(rows);
            return true;
        }
        if (count >= height_) return false;
    }
}

bool TImageBuffer::AllocateTempFile(uint64_t imageSize)
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/IMGXXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) return false;
    unlink(path.c_str());  // the file goes away with its last handle
    if (ftruncate(fd, static_cast<off_t>(imageSize)) != 0) {
        close(fd);
        return false;
    }
    fileHandle_ = fd;
    fileRow_.assign(static_cast<size_t>(rowLength_), 0);
    fileRowY_ = -1;
    return true;
}

bool TImageBuffer::AllocatePlatform(uint64_t imageSize)
{
    switch (format_) {
    case pf32f:
        throw std::runtime_error(
            "pf32f pixel format not allowed when Location=slPlatformBitmap Please set TImageView.LegacyBitmap=false.");
    case pfCMYK:
        throw std::runtime_error(
            "pfCMYK pixel format not allowed when Location=slPlatformBitmap. Please set TImageView.LegacyBitmap=false.");
    case pfRGB48:
        throw std::runtime_error(
            "pfRGB48 pixel format not allowed when Location=slPlatformBitmap Please set TImageView.LegacyBitmap=false.");
    case pfCIELab:
        throw std::runtime_error(
            "pfCIELab pixel format not allowed when Location=slPlatformBitmap Please set TImageView.LegacyBitmap=false.");
    case pfGray16:
        format_ = pf8g;
        rowLength_ = RowLengthFor(width_, format_);
        imageSize = static_cast<uint64_t>(rowLength_) * static_cast<uint64_t>(height_);
        break;
    default:
        break;
    }
    uint64_t total = TotalPhysicalMemory();
    if (total != 0 && imageSize > total) return false;
    if (imageSize > SIZE_MAX) return false;
    // The stand-in for a platform bitmap: one owned top-down raster with a row table.
    Block b;
    if (!b.Reserve(static_cast<size_t>(imageSize))) return false;
    platformRows_.resize(static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y) platformRows_[y] = b.start + static_cast<size_t>(rowLength_) * y;
    blocks_.push_back(std::move(b));
    if (format_ == pf8g)
        for (int i = 0; i < 256; ++i) palette_[i * 3] = palette_[i * 3 + 1] = palette_[i * 3 + 2] = static_cast<uint8_t>(i);
    return true;
}

void TImageBuffer::ReleaseStore()
{
    blocks_.clear();
    platformRows_.clear();
    rowsPerBlock_ = 0;
    if (fileHandle_ >= 0) {
        close(fileHandle_);
        fileHandle_ = -1;
    }
    fileRow_.clear();
    fileRowY_ = -1;
}

void TImageBuffer::FreeImage(bool dropAlpha)
{
    ReleaseStore();
    if (dropAlpha) alpha_.reset();
    width_ = height_ = rowLength_ = 0;
    format_ = pfNone;
    allocatedBySelf_ = false;
    std::memset(palette_, 0, sizeof(palette_));
}

void TImageBuffer::FlushFileRow()
{
    if (fileHandle_ >= 0 && fileRowY_ >= 0 && (fileRowHint_ & ahWrite))
        PwriteAll(fileHandle_, fileRow_.data(), fileRow_.size(),
                  static_cast<off_t>(fileRowY_) * static_cast<off_t>(rowLength_));
    fileRowY_ = -1;
}

uint8_t* TImageBuffer::RowSlow(int32_t y)
{
    switch (location_) {
    case slPlatformBitmap:
        return platformRows_[y];
    case slInMemory:
        return blocks_[y / rowsPerBlock_].start + static_cast<size_t>(y % rowsPerBlock_) * rowLength_;
    case slTempFile:
        if (fileRowY_ == y && fileRowHint_ == accessHint_) return fileRow_.data();
        FlushFileRow();
        if (accessHint_ & ahRead)
            PreadAll(fileHandle_, fileRow_.data(), fileRow_.size(), static_cast<off_t>(y) * rowLength_);
        fileRowY_ = y;
        fileRowHint_ = accessHint_;
        return fileRow_.data();
    }
    return nullptr;
}

void TImageBuffer::SwapPixels(TImageBuffer& other)
{
    FlushFileRow();
    other.FlushFileRow();
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(format_, other.format_);
    std::swap(rowLength_, other.rowLength_);
    std::swap(location_, other.location_);
    std::swap(blocks_, other.blocks_);
    std::swap(rowsPerBlock_, other.rowsPerBlock_);
    std::swap(platformRows_, other.platformRows_);
    std::swap(fileHandle_, other.fileHandle_);
    std::swap(fileRow_, other.fileRow_);
    std::swap(fileRowY_, other.fileRowY_);
    std::swap(palette_, other.palette_);
    std::swap(allocatedBySelf_, other.allocatedBySelf_);
}

void TImageBuffer::Assign(TImageBuffer& source)
{
    if (&source == this) return;
    if (source.IsEmpty()) {
        if (location_ != slPlatformBitmap) FreeImage(!isAlphaChannel_);
        return;
    }
    bool full = source.alphaFull_;
    allocatedBySelf_ = false;
    if (!Allocate(source.width_, source.height_, source.format_)) return;
    allocatedBySelf_ = false;
    alphaFull_ = full;
    if (location_ == slTempFile && source.location_ == slTempFile && rowLength_ == source.rowLength_) {
        source.FlushFileRow();
        uint64_t size = static_cast<uint64_t>(rowLength_) * height_;
        std::vector<uint8_t> chunk(1 << 20);
        for (uint64_t off = 0; off < size; off += chunk.size()) {
            size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - off));
            PreadAll(source.fileHandle_, chunk.data(), n, static_cast<off_t>(off));
            PwriteAll(fileHandle_, chunk.data(), n, static_cast<off_t>(off));
        }
    } else {
        HintScope hints(source, *this);
        size_t n = static_cast<size_t>(std::min(rowLength_, source.rowLength_));
        for (int32_t y = 0; y < height_; ++y) {
            const uint8_t* from = source.Row(y);
            std::memcpy(Row(y), from, n);
        }
    }
    FlushFileRow();
    if (!isAlphaChannel_) {
        if (source.alpha_) {
            AlphaChannel()->Assign(*source.alpha_);
        } else {
            alpha_.reset();
        }
    }
    std::memcpy(palette_, source.palette_, sizeof(palette_));
}

void TImageBuffer::ConvertRow(TImageBuffer& from, int32_t y, uint8_t* target)
{
    const uint8_t* s = from.Row(y);
    const int32_t w = width_;
    if (format_ == pf24RGB) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* d = target + 3 * x;
            switch (from.format_) {
            case pf1g: {
                uint8_t v = (s[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                d[0] = d[1] = d[2] = v;
                break;
            }
            case pf8p: {
                const uint8_t* p = from.palette_ + 3 * s[x];
                d[0] = p[0]; d[1] = p[1]; d[2] = p[2];
                break;
            }
            case pf8g: d[0] = d[1] = d[2] = s[x]; break;
            case pfGray16: d[0] = d[1] = d[2] = s[2 * x + 1]; break;  // little-endian high byte
            case pfRGB32: d[0] = s[4 * x]; d[1] = s[4 * x + 1]; d[2] = s[4 * x + 2]; break;
            case pfRGB48: {
                const uint16_t* p = reinterpret_cast<const uint16_t*>(s) + 3 * x;
                d[0] = static_cast<uint8_t>(p[2] >> 8); d[1] = static_cast<uint8_t>(p[1] >> 8); d[2] = static_cast<uint8_t>(p[0] >> 8);
                break;
            }
            case pfCMYK: {
                const uint8_t* p = s + 4 * x;  // inverted form, 255 = no ink
                d[2] = static_cast<uint8_t>(p[0] * p[3] / 255);
                d[1] = static_cast<uint8_t>(p[1] * p[3] / 255);
                d[0] = static_cast<uint8_t>(p[2] * p[3] / 255);
                break;
            }
            case pf32f: {
                float f;
                std::memcpy(&f, s + 4 * x, 4);
                d[0] = d[1] = d[2] = ClampByte(TruncToInt32(f * 255.0f));
                break;
            }
            case pfCIELab: d[0] = d[1] = d[2] = s[3 * x]; break;  // lightness as gray
            default: d[0] = d[1] = d[2] = 0; break;
            }
        }
    } else if (format_ == pf8g && from.format_ == pf24RGB) {
        for (int32_t x = 0; x < w; ++x)
            target[x] = static_cast<uint8_t>((s[3 * x] * 29 + s[3 * x + 1] * 150 + s[3 * x + 2] * 77 + 128) >> 8);
    }
}

void TImageBuffer::SetPixelFormat(TPixelFormat format)
{
    if (format == format_ || IsEmpty()) return;
    bool supported = format == pf24RGB || (format == pf8g && format_ == pf24RGB);
    if (!supported)
        throw std::invalid_argument(std::string("Conversion from ") + PixelFormatName(format_) + " to " +
                                    PixelFormatName(format) + " is not supported");
    TImageBuffer old;
    std::unique_ptr<TImageBuffer> keepAlpha = std::move(alpha_);
    old.SwapPixels(*this);
    location_ = old.location_ == slPlatformBitmap ? slPlatformBitmap : slTempFile;
    fileStoreThreshold_ = old.fileStoreThreshold_;
    if (!Allocate(old.width_, old.height_, format)) return;
    HintScope hints(old, *this);
    for (int32_t y = 0; y < height_; ++y) ConvertRow(old, y, Row(y));
    FlushFileRow();
    alpha_ = std::move(keepAlpha);
}

void TImageBuffer::StorePixel(uint8_t* row, int32_t x, double value) const
{
    if (format_ == pf32f) {
        float f = static_cast<float>(value);
        std::memcpy(row + 4 * x, &f, 4);
        return;
    }
    int32_t v = TruncToInt32(value);
    switch (format_) {
    case pf1g:
        if (v != 0) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        else row[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
        break;
    case pf8g:
    case pf8p: row[x] = static_cast<uint8_t>(v); break;
    case pfGray16: {
        uint16_t g = static_cast<uint16_t>(v);
        std::memcpy(row + 2 * x, &g, 2);
        break;
    }
    case pf24RGB:
    case pfRGB32: {
        uint32_t c = ResolveColour(v);
        uint8_t* p = row + (format_ == pf24RGB ? 3 : 4) * x;
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        break;
    }
    case pfRGB48: {
        uint32_t c = ResolveColour(v);
        uint16_t ch[3] = {static_cast<uint16_t>((c & 255) * 257), static_cast<uint16_t>(((c >> 8) & 255) * 257),
                          static_cast<uint16_t>(((c >> 16) & 255) * 257)};
        std::memcpy(row + 6 * x, ch, 6);
        break;
    }
    case pfCMYK:
    case pfCIELab: {
        int n = BytesPerPixelOf(format_);
        for (int i = 0; i < n; ++i) row[n * x + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
    }
    default: break;
    }
}

void TImageBuffer::Fill(double value)
{
    if (IsEmpty()) return;
    FillRect(0, 0, width_ - 1, height_ - 1, value);
    int32_t v = TruncToInt32(value);
    switch (format_) {
    case pf8g:
    case pf8p: alphaFull_ = (v & 255) == 255; break;
    case pfGray16: alphaFull_ = (v & 65535) == 65535; break;
    case pf32f: alphaFull_ = value == 1.0; break;
    case pf1g: alphaFull_ = v != 0; break;
    default: alphaFull_ = (ResolveColour(v) & 0xFFFFFF) == 0xFFFFFF; break;
    }
}

void TImageBuffer::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double value)
{
    if (IsEmpty()) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, height_ - 1);
    if (x1 > x2 || y1 > y2) return;
    uint8_t saved = accessHint_;
    // A partial row keeps its other pixels, so file rows must be read before they are written.
    SetAccessHint((x1 == 0 && x2 == width_ - 1 && format_ != pf1g) ? ahWrite : ahReadWrite);
    int bpp = BytesPerPixelOf(format_);
    std::vector<uint8_t> pattern;
    if (bpp > 0) {
        pattern.resize(static_cast<size_t>(bpp) * (x2 - x1 + 1));
        StorePixel(pattern.data(), 0, value);
        for (int32_t x = 1; x <= x2 - x1; ++x) std::memcpy(pattern.data() + bpp * x, pattern.data(), bpp);
    }
    for (int32_t y = y1; y <= y2; ++y) {
        uint8_t* row = Row(y);
        if (bpp > 0) std::memcpy(row + bpp * x1, pattern.data(), pattern.size());
        else for (int32_t x = x1; x <= x2; ++x) StorePixel(row, x, value);
    }
    SetAccessHint(saved);
}

void TImageBuffer::CopyRect(TImageBuffer& dst, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h)
{
    if (IsEmpty() || dst.IsEmpty()) return;
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    w = std::min({w, width_ - sx, dst.width_ - dx});
    h = std::min({h, height_ - sy, dst.height_ - dy});
    if (w <= 0 || h <= 0) return;
    const bool bits = format_ == pf1g && dst.format_ == pf1g;
    const bool bitsToRgb = format_ == pf1g && dst.format_ == pf24RGB;
    const int bpp = BytesPerPixelOf(format_);
    if (!bits && !bitsToRgb && !(format_ == dst.format_ && bpp > 0)) return;
    // Rows are copied through a scratch line so that the temporary-file store works with one row at a time.
    std::vector<uint8_t> line(static_cast<size_t>(rowLength_));
    uint8_t saved = dst.accessHint_;
    dst.SetAccessHint(ahReadWrite);
    for (int32_t y = 0; y < h; ++y) {
        std::memcpy(line.data(), Row(sy + y), line.size());
        uint8_t* d = dst.Row(dy + y);
        if (bits) {
            for (int32_t x = 0; x < w; ++x) {
                int32_t s = sx + x, t = dx + x;
                bool on = line[s >> 3] & (0x80 >> (s & 7));
                if (on) d[t >> 3] |= static_cast<uint8_t>(0x80 >> (t & 7));
                else d[t >> 3] &= static_cast<uint8_t>(~(0x80 >> (t & 7)));
            }
        } else if (bitsToRgb) {
            for (int32_t x = 0; x < w; ++x) {
                int32_t s = sx + x;
                uint8_t v = (line[s >> 3] & (0x80 >> (s & 7))) ? 255 : 0;
                std::memset(d + 3 * (dx + x), v, 3);
            }
        } else {
            std::memmove(d + static_cast<size_t>(bpp) * dx, line.data() + static_cast<size_t>(bpp) * sx,
                         static_cast<size_t>(bpp) * w);
        }
    }
    dst.SetAccessHint(saved);
}

void TImageBuffer::MoveRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t destX, int32_t destY,
                              double value, bool fill)
{
    if (IsEmpty() || x2 < x1 || y2 < y1) return;
    TImageBuffer scratch;
    scratch.SetLocation(location_ == slPlatformBitmap ? slInMemory : slTempFile);
    if (!scratch.Allocate(x2 - x1 + 1, y2 - y1 + 1, format_)) return;
    CopyRect(scratch, x1, y1, 0, 0, x2 - x1 + 1, y2 - y1 + 1);
    if (fill) FillRect(x1, y1, x2, y2, value);
    scratch.CopyRect(*this, 0, 0, destX, destY, x2 - x1 + 1, y2 - y1 + 1);
}

void TImageBuffer::SetWidth(int32_t width)
{
    if (width == width_ || IsEmpty() || width <= 0) return;
    if (alpha_) alpha_->SetWidth(width);
    std::unique_ptr<TImageBuffer> keepAlpha = std::move(alpha_);
    TImageBuffer old;
    old.SwapPixels(*this);
    location_ = old.location_ == slPlatformBitmap ? slPlatformBitmap : slTempFile;
    fileStoreThreshold_ = old.fileStoreThreshold_;
    if (Allocate(width, old.height_, old.format_)) {
        std::memcpy(palette_, old.palette_, sizeof(palette_));
        HintScope hints(old, *this);
        size_t n = static_cast<size_t>(std::min(rowLength_, old.rowLength_));
        for (int32_t y = 0; y < height_; ++y) {
            const uint8_t* s = old.Row(y);
            std::memcpy(Row(y), s, n);
        }
        FlushFileRow();
    }
    alpha_ = std::move(keepAlpha);
    alphaFull_ = false;
}

void TImageBuffer::SetHeight(int32_t height)
{
    if (height == height_ || IsEmpty() || height <= 0) return;
    if (alpha_) alpha_->SetHeight(height);
    std::unique_ptr<TImageBuffer> keepAlpha = std::move(alpha_);
    TImageBuffer old;
    old.SwapPixels(*this);
    location_ = old.location_ == slPlatformBitmap ? slPlatformBitmap : slTempFile;
    fileStoreThreshold_ = old.fileStoreThreshold_;
    if (Allocate(old.width_, height, old.format_)) {
        std::memcpy(palette_, old.palette_, sizeof(palette_));
        HintScope hints(old, *this);
        int32_t rows = std::min(height_, old.height_);
        for (int32_t y = 0; y < rows; ++y) {
            const uint8_t* s = old.Row(y);
            std::memcpy(Row(y), s, static_cast<size_t>(rowLength_));
        }
        FlushFileRow();
    }
    alpha_ = std::move(keepAlpha);
    alphaFull_ = false;
}

void TImageBuffer::Resize(int32_t newWidth, int32_t newHeight, double colour, int32_t fillAlpha, THAlign horizontal,
                          TVAlign vertical)
{
    if (IsEmpty() || newWidth <= 0 || newHeight <= 0) return;
    const int32_t W = width_, H = height_, w = newWidth, h = newHeight;
    auto crop = [&](TImageBuffer& b, double value) {
        if (w < W) {
            int32_t from = horizontal == haCenter ? (W - w) / 2 : (horizontal == haRight ? W - w : 0);
            if (from != 0) b.MoveRegion(from, 0, from + w - 1, H - 1, 0, 0, value, true);
        }
        if (h < H) {
            int32_t from = vertical == vaCenter ? (H - h) / 2 : (vertical == vaBottom ? H - h : 0);
            if (from != 0) b.MoveRegion(0, from, W - 1, from + h - 1, 0, 0, value, true);
        }
    };
    auto extend = [&](TImageBuffer& b, double value) {
        if (W < w) {
            b.FillRect(W, 0, w - 1, b.height_ - 1, value);
            int32_t to = horizontal == haCenter ? (w - W) / 2 : (horizontal == haRight ? w - W : 0);
            if (to != 0) b.MoveRegion(0, 0, std::min(W, b.width_) - 1, std::min(H, b.height_) - 1, to, 0, value, true);
        }
        if (H < h) {
            b.FillRect(0, H, b.width_ - 1, h - 1, value);
            int32_t to = vertical == vaCenter ? (h - H) / 2 : (vertical == vaBottom ? h - H : 0);
            if (to != 0) b.MoveRegion(0, 0, w - 1, std::min(H, b.height_) - 1, 0, to, value, true);
        }
    };
    crop(*this, colour);
    if (alpha_) crop(*alpha_, fillAlpha);
    SetWidth(w);
    SetHeight(h);
    extend(*this, colour);
    if (alpha_) extend(*alpha_, fillAlpha);
}

TImageBuffer* TImageBuffer::AlphaChannel()
{
    if (isAlphaChannel_) return nullptr;
    if (!alpha_) {
        auto a = std::make_unique<TImageBuffer>();
        a->isAlphaChannel_ = true;
        a->fileStoreThreshold_ = fileStoreThreshold_;
        a->location_ = location_ == slPlatformBitmap ? slInMemory : location_;
        if (!IsEmpty() && a->Allocate(width_, height_, pf8g)) a->Fill(255);
        a->alphaFull_ = true;
        alpha_ = std::move(a);
    }
    return alpha_.get();
}

void TImageBuffer::RemoveAlphaChannel(bool merge, int32_t colour)
{
    if (isAlphaChannel_ || !alpha_) return;
    if (merge && format_ == pf24RGB) {
        uint32_t c = ResolveColour(colour);
        const int32_t back[3] = {static_cast<int32_t>((c >> 16) & 255), static_cast<int32_t>((c >> 8) & 255),
                                 static_cast<int32_t>(c & 255)};
        std::vector<uint8_t> alphaRow(static_cast<size_t>(width_));
        for (int32_t y = 0; y < height_; ++y) {
            std::memcpy(alphaRow.data(), alpha_->Row(y), alphaRow.size());
            uint8_t* row = Row(y);
            for (int32_t x = 0; x < width_; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    int32_t v = row[3 * x + ch];
                    row[3 * x + ch] = static_cast<uint8_t>(back[ch] + FloorDiv((v - back[ch]) * alphaRow[x], 256));
                }
        }
        FlushFileRow();
    }
    alpha_.reset();
}

}  // namespace velorin
