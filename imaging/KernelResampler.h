#pragma once
// The separable two-pass kernel engine with integer weights (1/256 units).
#include <cstdint>
#include <vector>

#include "imaging/ImageBuffer.h"
#include "imaging/ResampleFilter.h"

namespace velorin {

struct TContributor {
    int32_t index;
    int32_t weight;
};

// Contributors of every target position along one axis, flattened: entries of position i are
// entries[first[i] .. first[i + 1]).
struct TContributorList {
    std::vector<int32_t> first;
    std::vector<TContributor> entries;
    std::vector<int32_t> weightSum;
};

TContributorList BuildContributors(int32_t sourceLength, int32_t targetLength, TResampleFilter filter);

// 24-bit kernel engine; the first pass runs on `workers` threads (1 when the source sits in a file store).
void KernelResample24(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter, int workers,
                      const TProgressFn& progress);
// The 24-bit kernel engine on the calling thread for a source that can only go forward, such as a
// decoder: the bytes of KernelResample24 without the whole source in memory. Returns false, having
// asked for no row, when a target row would reach back above an earlier one's rows.
bool KernelResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target,
                           TResampleFilter filter);
// Single-channel kernel engine, same arithmetic, calling thread only.
void KernelResample8(TImageBuffer& source, TImageBuffer& target, TResampleFilter filter,
                     const TProgressFn& progress);

}  // namespace velorin
