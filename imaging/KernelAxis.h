#pragma once
// The kernel engine's weights along one axis, made once per geometry and shared by every picture
// of that size and every thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/KernelResampler.h"
#include "imaging/simd/RowKernels.h"

namespace velorin {

// Columns whose contributors are consecutive source pixels (all but a few at the mirrored edges)
// get their weights laid out densely, zeros filling any dropped entry, so a row can be summed as
// dot products of 16-bit planes. Integer sums do not depend on their order: the bytes are those of
// the plain loop.
struct TDenseColumns {
    std::vector<int32_t> start, taps, offset;  // per column; taps 0 means "use the plain entries"
    std::vector<int16_t> weights;              // each column's run padded to a multiple of 8
    std::vector<int32_t> plain;                // the columns left to the plain entries
    int32_t maxEnd = 0;

    TDenseRow Row(const TContributorList& cols) const
    {
        return {start.data(), taps.data(), offset.data(), weights.data(), cols.weightSum.data(),
                static_cast<int32_t>(taps.size())};
    }
};

struct TKernelAxis {
    TContributorList list;
    TDenseColumns dense;  // only for the horizontal axis
};

// The axis of `source` pixels resampled to `target` with `filter`; `columns` also lays out the
// dense columns of the horizontal pass. The few geometries used last are kept.
std::shared_ptr<const TKernelAxis> SharedKernelAxis(int32_t source, int32_t target, TResampleFilter filter,
                                                    bool columns);

}  // namespace velorin
