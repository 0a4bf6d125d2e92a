#pragma once
// A lossy writer's file kept within a number of bytes, its quality lowered no further than it must
// be. The search knows the writer only as "encode at quality q into bytes"; the JPEG writer adds
// its own first step (JpegSizeSearch.h).
#include <cstdint>
#include <functional>
#include <vector>

#include "imageio/ProgressContext.h"

namespace velorin {

// The lowest quality the search goes down to: the lowest a user can choose.
inline constexpr int32_t kFloorQuality = 10;
// Encodes one search takes at most: the chosen quality's and nine more. Seven bisect the 90
// qualities from 10 to 99 to the last one even where interpolating did not help; two spare let
// interpolation run long enough to pay: about five encodes on average over real JPEG photos and
// limits, against six and a half with one spare.
inline constexpr int32_t kQualitySearchEncodes = 10;

struct TQualitySearchResult {
    int32_t quality = 0;            // of the bytes given; 0 when an encode failed during the search
    bool thumbnailDropped = false;  // JPEG: the EXIF thumbnail was left out to meet the limit
    bool fits = true;               // false: at the floor quality it is still larger
    int64_t size = 0;
    int32_t encodes = 0;
};

// Encodes the writer's picture at `quality` into `bytes`; a failure sets the context's abort flag.
using TEncodeAtQuality = std::function<void(int32_t quality, std::vector<uint8_t>& bytes)>;

// One search: its encodes, and the search down from an encode over the limit.
class TQualitySearch {
public:
    struct TTry {
        int32_t quality = 0;
        int64_t size = 0;
        std::vector<uint8_t> bytes;  // empty when the size was worked out rather than encoded
    };

    TQualitySearch(TEncodeAtQuality encode, int64_t maxBytes, TProgressContext& context);

    TTry Encode(int32_t quality);
    bool Failed() const { return context_.Aborted(); }
    bool Fits(const TTry& t) const { return t.size <= maxBytes_; }
    TQualitySearchResult& Result() { return result_; }
    // The try's bytes handed over as the search's.
    TQualitySearchResult Give(TTry& t, std::vector<uint8_t>& bytes);
    // From `hi`, over the limit, down to kFloorQuality (or `chosen`, when lower): the highest
    // quality that fits, interpolated between the encodes' sizes while the encodes left allow,
    // bisected after; when even the floor does not fit, the floor. `fixedBytes` of each file are
    // the same at every quality (a JPEG's segments). The quality found is the best for sizes that
    // fall as the quality does (which is how lossy encoders behave, but not guaranteed).
    TQualitySearchResult Finish(TTry hi, int32_t chosen, int64_t fixedBytes, std::vector<uint8_t>& bytes);

private:
    int32_t Guess(const TTry* lo, const TTry& hi, int64_t fixedBytes) const;

    TEncodeAtQuality encode_;
    const int64_t maxBytes_;
    TProgressContext& context_;
    TQualitySearchResult result_;
};

// Leaves the EXIF thumbnail out of the encodes that follow; false when there is none to leave out.
using TLeaveThumbnailOut = std::function<bool()>;

// The whole search for a writer with nothing of its own to try first: at `chosen` when that fits,
// else, the thumbnail left out first where there is one (`leaveThumbnailOut`), as
// TQualitySearch::Finish. At most kQualitySearchEncodes encodes.
TQualitySearchResult EncodeWithinByQuality(const TEncodeAtQuality& encode, int32_t chosen, int64_t maxBytes,
                                           std::vector<uint8_t>& bytes, TProgressContext& context,
                                           const TLeaveThumbnailOut& leaveThumbnailOut = {});

}  // namespace velorin
