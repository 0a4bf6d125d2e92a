#pragma once
// One raster image: size, pixel format, rows in one of three stores, optional alpha channel.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/PixelFormat.h"

namespace velorin {

enum TStoreLocation : uint8_t { slInMemory = 0, slTempFile = 1, slPlatformBitmap = 2 };
enum TAccessHint : uint8_t { ahRead = 1, ahWrite = 2, ahReadWrite = 3 };
enum THAlign : uint8_t { haLeft = 0, haCenter = 1, haRight = 2 };
enum TVAlign : uint8_t { vaTop = 0, vaCenter = 1, vaBottom = 2 };

class TImageBuffer {
public:
    TImageBuffer();
    TImageBuffer(int32_t width, int32_t height, TPixelFormat format);
    ~TImageBuffer();
    TImageBuffer(const TImageBuffer&) = delete;
    TImageBuffer& operator=(const TImageBuffer&) = delete;

    bool Allocate(int32_t width, int32_t height, TPixelFormat format);
    void FreeImage(bool dropAlpha = true);
    bool IsEmpty() const;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    TPixelFormat PixelFormat() const { return format_; }
    int32_t BitsPerPixel() const { return BitsPerPixelOf(format_); }
    int32_t ChannelCount() const { return ChannelCountOf(format_); }
    int32_t RowLength() const { return rowLength_; }
    static int32_t RowLengthFor(int32_t width, TPixelFormat format);

    TStoreLocation Location() const { return location_; }
    // Chooses the store for the next allocation; slPlatformBitmap is kept, the other two
    // are re-decided by size at every allocation.
    void SetLocation(TStoreLocation location) { location_ = location; }
    uint64_t FileStoreThreshold() const { return fileStoreThreshold_; }
    void SetFileStoreThreshold(uint64_t bytes) { fileStoreThreshold_ = bytes; }
    uint8_t AccessHint() const { return accessHint_; }
    void SetAccessHint(uint8_t hint);
    bool IsSplitInBlocks() const { return blocks_.size() > 1; }

    bool IsAlphaChannel() const { return isAlphaChannel_; }
    bool AlphaFull() const { return alphaFull_; }
    void SetAlphaFull(bool v) { alphaFull_ = v; }

    // Row y, 0 = top. In the temporary-file store only the last row handed out is valid.
    uint8_t* Row(int32_t y)
    {
        if (blocks_.size() == 1 && location_ == slInMemory)
            return blocks_[0].start + static_cast<size_t>(rowLength_) * static_cast<size_t>(height_ - 1 - y);
        return RowSlow(y);
    }

    void Assign(TImageBuffer& source);
    // Exchanges the pictures (size, format, store, palette) with `other`; each keeps its alpha channel.
    void ExchangePixels(TImageBuffer& other) { SwapPixels(other); }
    void SetPixelFormat(TPixelFormat format);
    void Fill(double value);
    void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double value);
    void CopyRect(TImageBuffer& destination, int32_t sourceX, int32_t sourceY, int32_t destX, int32_t destY,
                  int32_t width, int32_t height);
    void MoveRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t destX, int32_t destY, double value,
                    bool fill);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void Resize(int32_t newWidth, int32_t newHeight, double colour, int32_t fillAlpha, THAlign horizontal,
                TVAlign vertical);

    TImageBuffer* AlphaChannel();
    bool HasAlphaChannel() const { return alpha_ != nullptr; }
    void RemoveAlphaChannel(bool merge, int32_t colour);

    uint8_t* Palette() { return palette_; }  // 256 entries of blue, green, red

    // Total physical memory / 1.3, or 32 MiB when it cannot be learned.
    static uint64_t DefaultFileStoreThreshold();
    // Resolves a colour value (negative = system colour) into $00BBGGRR.
    static uint32_t ResolveColour(int32_t colour);

private:
    // One allocation of pixel rows: from the heap, or mapped with huge pages when large.
    struct Block {
        Block() = default;
        Block(Block&& other) noexcept { *this = std::move(other); }
        Block& operator=(Block&& other) noexcept;
        ~Block() { Release(); }
        bool Reserve(size_t bytes);  // start aligned to 64 bytes; false when no memory
        void Release();
        uint8_t* start = nullptr;

    private:
        std::unique_ptr<uint8_t[]> heap_;
        void* mapped_ = nullptr;
        size_t mappedBytes_ = 0;
    };

    uint8_t* RowSlow(int32_t y);
    bool AllocateStore();
    bool AllocateInMemory(uint64_t imageSize);
    bool AllocateTempFile(uint64_t imageSize);
    bool AllocatePlatform(uint64_t imageSize);
    void ReleaseStore();
    void FlushFileRow();
    void SwapPixels(TImageBuffer& other);
    void ConvertRow(TImageBuffer& from, int32_t y, uint8_t* target);
    void StorePixel(uint8_t* row, int32_t x, double value) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    TPixelFormat format_ = pfNone;
    int32_t rowLength_ = 0;
    TStoreLocation location_ = slTempFile;
    uint64_t fileStoreThreshold_;
    uint8_t accessHint_ = ahReadWrite;
    bool isAlphaChannel_ = false;
    bool alphaFull_ = false;
    bool allocatedBySelf_ = false;

    std::vector<Block> blocks_;  // memory and platform stores
    int32_t rowsPerBlock_ = 0;
    std::vector<uint8_t*> platformRows_;
    int fileHandle_ = -1;
    std::vector<uint8_t> fileRow_;
    int32_t fileRowY_ = -1;
    uint8_t fileRowHint_ = 0;

    std::unique_ptr<TImageBuffer> alpha_;
    uint8_t palette_[768] = {};
};

}  // namespace velorin
