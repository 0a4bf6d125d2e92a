// The plain C++ rows: what every vector kernel must equal byte for byte, and the rows of a build
// without one.
#include "imaging/ExactMath.h"
#include "imaging/Sharpen.h"
#include "imaging/simd/LevelRows.h"

namespace velorin::simd {

void SplitPlanes16Scalar(const uint8_t* src, int32_t width, int16_t* b, int16_t* g, int16_t* r)
{
    for (int32_t x = 0; x < width; ++x) {
        b[x] = src[3 * x];
        g[x] = src[3 * x + 1];
        r[x] = src[3 * x + 2];
    }
}

void DenseRowScalar(const TDenseRow& dense, const int16_t* b, const int16_t* g, const int16_t* r, uint8_t* dst)
{
    for (int32_t i = 0; i < dense.width; ++i) {
        const int32_t n = dense.taps[i];
        if (n == 0) continue;
        const int16_t* wt = dense.weights + dense.offset[i];
        const int32_t at = dense.start[i];
        int32_t sum[3] = {};
        for (int32_t k = 0; k < n; ++k) {
            sum[0] += b[at + k] * wt[k];
            sum[1] += g[at + k] * wt[k];
            sum[2] += r[at + k] * wt[k];
        }
        const int32_t s = dense.weightSum[i] != 0 ? dense.weightSum[i] : 256;
        for (int c = 0; c < 3; ++c) dst[3 * i + c] = ClampByte(sum[c] / s);
    }
}

void AddRowPairScalar(const uint8_t* p1, const uint8_t* p2, int32_t w1, int32_t w2, int32_t* acc, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) acc[i] += w1 * p1[i] + w2 * p2[i];
}

void AreaGroupsScalar(const uint8_t* line, const TAreaLanes& lanes, int32_t first, double ylen, double* acc)
{
    const int32_t n = lanes.lanes, per = lanes.perColumn;
    for (int32_t g = first; g < lanes.groups; ++g)
        for (int32_t j = 0; j < n; ++j) {
            const size_t at = static_cast<size_t>(g) * per * n + j;
            const double* length = lanes.length + at;
            const int32_t* offset = lanes.offset + at;
            // A column's running sums stay in registers over its pieces: named locals rather than an
            // array, which the compiler keeps in memory.
            double* a = acc + static_cast<size_t>(g) * 3 * n + j;
            double s0 = a[0], s1 = a[n], s2 = a[2 * n];
            for (int32_t k = 0; k < per; ++k) {
                const double area = length[static_cast<size_t>(k) * n] * ylen;
                const uint8_t* p = line + offset[static_cast<size_t>(k) * n];
                s0 += area * static_cast<double>(p[0]);
                s1 += area * static_cast<double>(p[1]);
                s2 += area * static_cast<double>(p[2]);
            }
            a[0] = s0;
            a[n] = s1;
            a[2 * n] = s2;
        }
}

void AreaRow3Scalar(const uint8_t* line, const TAreaLanes& lanes, double ylen, double* acc)
{
    AreaGroupsScalar(line, lanes, 0, ylen, acc);
}

void AreaBytesScalar(double* sums, int32_t count, double scale, uint8_t* dst)
{
    for (int32_t i = 0; i < count; ++i) {
        dst[i] = static_cast<uint8_t>(RoundHalfEvenClamped(sums[i] * scale, 255));
        sums[i] = 0.0;
    }
}

void BoxSums3Scalar(const uint8_t* src, int32_t, const TBoxSpan* boxes, int32_t count, uint32_t* sums, uint8_t*)
{
    for (int32_t i = 0; i < count; ++i) {
        uint32_t sum[3] = {};
        for (int32_t x = boxes[i].first; x <= boxes[i].last; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += src[3 * x + c];
        for (int c = 0; c < 3; ++c) sums[3 * i + c] = sum[c];
    }
}

void SharpenBytesScalar(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                        int32_t from, int32_t to, uint8_t* dst)
{
    const int32_t last = 3 * width - 3;
    for (int32_t i = from; i < to; ++i) {
        const int32_t l = i >= 3 ? i - 3 : i, r = i < last ? i + 3 : i;
        const int32_t left = up[l] + 2 * mid[l] + down[l];
        const int32_t centre = up[i] + 2 * mid[i] + down[i];
        const int32_t right = up[r] + 2 * mid[r] + down[r];
        dst[i] = UnsharpLevel(mid[i], left + 2 * centre + right, amount);
    }
}

void SharpenRowScalar(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t width, int32_t amount,
                      uint8_t* dst)
{
    SharpenBytesScalar(up, mid, down, width, amount, 0, 3 * width, dst);
}

}  // namespace velorin::simd
