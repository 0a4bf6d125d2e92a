#include "imaging/simd/RowKernels.h"

#include "imaging/simd/LevelRows.h"

namespace velorin {

namespace {

// Each level takes the kernels of the level below and replaces those it has faster. Only addresses
// are taken here: no code of a vector file runs before a processor that has its instructions picks it.
struct TRowKernelTables {
    TRowKernels scalar, baseline, ssse3, avx2, avx512;

    TRowKernelTables()
    {
        using namespace simd;
        scalar = {SplitPlanes16Scalar, DenseRowScalar, AddRowPairScalar, nullptr, 0, nullptr, AreaRow3Scalar, 1, AreaBytesScalar, BoxSums3Scalar,
                  SharpenRowScalar};
        baseline = ssse3 = avx2 = avx512 = scalar;
#if defined(VELORIN_SIMD_X86)
        baseline.denseRow = DenseRowSse2;
        baseline.addRowPair = AddRowPairSse2;
        baseline.sharpenRow = SharpenRowSse2;
        ssse3 = baseline;
        ssse3.splitPlanes16 = SplitPlanes16Ssse3;
        ssse3.boxSums3 = BoxSums3Ssse3;
        avx2 = ssse3;
        avx2.denseRow = DenseRowAvx2;
        avx2.addRowPair = AddRowPairAvx2;
        avx2.sharpenRow = SharpenRowAvx2;
        avx2.byteRow = PairRowAvx2;
        avx2.byteGroup = 2;
        avx2.areaRow3 = AreaRow3Avx2;
        avx2.areaLanes = 4;
        avx2.areaBytes = AreaBytesAvx2;
        avx2.verticalRow = VerticalRowAvx2;
        avx512 = avx2;
        avx512.byteRow = QuadRowAvx512;
        avx512.byteGroup = 4;
        avx512.areaRow3 = AreaRow3Avx512;
        avx512.areaLanes = 8;
        avx512.areaBytes = AreaBytesAvx512;
#endif
    }
};

}  // namespace

const TRowKernels& RowKernels(TSimdLevel level)
{
    static const TRowKernelTables tables;
    switch (level) {
    case TSimdLevel::Scalar: return tables.scalar;
    case TSimdLevel::Baseline: return tables.baseline;
    case TSimdLevel::Ssse3: return tables.ssse3;
    case TSimdLevel::Avx2: return tables.avx2;
    case TSimdLevel::Avx512: break;
    }
    return tables.avx512;
}

}  // namespace velorin
