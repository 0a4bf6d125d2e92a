#pragma once
// The kernel engine's weights along one axis, made once per geometry and shared by every picture
// of that size and every thread.
#include <algorithm>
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

// The dense columns again, in groups of two or four, for rows summed as bytes: signed 8-bit
// weights and the quotient as a product with the divisor's reciprocal in single precision. A
// column is laid out only where that is exact: every weight fits a signed byte, its divisor has a
// checked reciprocal (CheckedReciprocal), and for the pairs, whose kernel sums in 16 bits first, no
// 16-bit lane of the column can sum to more than 255 x 128 in magnitude. The rest go to the plain
// entries; where they are more than a few edge columns, the whole axis is left to the 16-bit planes.
struct TByteGroups {
    bool usable = false;
    int32_t columns = 0;  // per group
    std::vector<int32_t> start, steps, offset;
    std::vector<int8_t> weights;
    std::vector<float> inverse;
    std::vector<int32_t> plain;  // the columns left to the plain entries
    int32_t maxEnd = 0;

    TByteGroupRow Row(int32_t width, int32_t stride) const
    {
        return {start.data(), steps.data(), offset.data(), weights.data(), inverse.data(),
                static_cast<int32_t>(steps.size()), width, stride};
    }
};

struct TKernelAxis {
    TContributorList list;
    std::vector<float> inverse;  // per target position: CheckedReciprocal of its divisor
    TDenseColumns dense;         // these only for the horizontal axis
    TByteGroups pairs, quads;

    const TByteGroups* Groups(int32_t columns) const
    {
        const TByteGroups* g = columns == 2 ? &pairs : columns == 4 ? &quads : nullptr;
        return g && g->usable ? g : nullptr;
    }
};

// The byte a row kernel makes of a channel sum with a divisor's reciprocal: the single-precision
// product, clamped to 0..255 and truncated.
inline int32_t ProductByte(int64_t sum, float inverse)
{
    return static_cast<int32_t>(std::min(std::max(static_cast<float>(sum) * inverse, 0.0f), 255.0f));
}
// A reciprocal of `divisor` (1 up to 65536) with which ProductByte gives the clamped integer quotient
// of every sum, or 0 where none close to 1 / divisor does.
float CheckedReciprocal(int32_t divisor);

// The box sums of the fast engine as an axis of weights 1 with each box's count as divisor: the
// same byte groups then give each box's mean, the integer quotient of its sum.
TKernelAxis MakeBoxAxis(const std::vector<TBoxSpan>& boxes);

// The axis of `source` pixels resampled to `target` with `filter`; `columns` also lays out the
// dense columns of the horizontal pass. The few geometries used last are kept.
std::shared_ptr<const TKernelAxis> SharedKernelAxis(int32_t source, int32_t target, TResampleFilter filter,
                                                    bool columns);

}  // namespace velorin
