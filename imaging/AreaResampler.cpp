#include "imaging/AreaResampler.h"

#include <algorithm>
#include <type_traits>
#include <cstring>
#include <vector>

#include "imaging/CpuInfo.h"
#include "imaging/ExactMath.h"
#include "imaging/RowBands.h"
#include "imaging/simd/RowKernels.h"

namespace velorin {

namespace {

constexpr double kTolerance = 0.0001;

double CubicInner(double a) { return a * a * a - 2.0 * a * a + 1.0; }
double CubicOuter(double a) { return -a * a * a + 5.0 * a * a - 8.0 * a + 4.0; }

// A piece of the walk along a row: `length` of source column x, added to target column `col` (none
// when col is the target's width or more); u is where it samples when enlarging.
struct TAreaSegment {
    double length;
    double u;
    int32_t x;
    int32_t col;
};

std::vector<TAreaSegment> BuildXSegments(int32_t W, int32_t w, double gx)
{
    std::vector<TAreaSegment> segs;
    segs.reserve(static_cast<size_t>(W) + w);
    double pos = 0.0, b = 0.0;
    int32_t x = 0, col = 0;
    for (int64_t k = 0; k < static_cast<int64_t>(W) + w; ++k) {
        TAreaSegment s;
        s.x = x;
        s.col = col;
        if (x + 1 + kTolerance >= b + gx) {
            double end = b + gx;
            s.length = end - pos;
            s.u = end - x;
            pos = end;
            b = end;
            ++col;
        } else {
            double end = x + 1;
            s.length = end - pos;
            s.u = 1.0;
            pos = end;
            ++x;
        }
        segs.push_back(s);
    }
    return segs;
}

// N channels of type T; N is a template parameter so the innermost loops unroll.
template <typename T, int N>
class AreaEngine {
public:
    AreaEngine(const TRowSource& source, int32_t W, int32_t H, TImageBuffer& target, bool bicubic, double maxValue)
        : src_(source), W_(W), H_(H), dst_(target), bicubic_(bicubic), max_(maxValue)
    {
    }

    // Target rows [from, to). The walk down the segments starts at the top every time, doing no pixel
    // work before `from`, so each row's accumulators see exactly the operations of a whole-image walk.
    void Run(const TProgressFn& progress, int32_t from, int32_t to)
    {
        const int32_t W = W_, H = H_, w = dst_.Width(), h = dst_.Height();
        const double gx = static_cast<double>(W) / w;
        const double gy = static_cast<double>(H) / h;
        interpX_ = gx < 1.0;
        interpY_ = gy < 1.0;
        const std::vector<TAreaSegment> segs = BuildXSegments(W, w, gx);
        // The same segments column by column, each column padded to the most any has with
        // segments of length 0 (each adds +0, which changes no sum), so that the row kernel's loops
        // have a fixed count instead of a branch on every column's end; laid out for the kernel's
        // number of columns at once.
        const bool lanesWalk = std::is_same_v<T, uint8_t> && N == 3 && !interpX_ && !interpY_;
        // Fewer columns than the kernel's lanes take the plain loop, one column a group.
        const int32_t lanes = lanesWalk && w >= kernels_.areaLanes ? kernels_.areaLanes : 1;
        std::vector<double> lengths;
        std::vector<int32_t> offsets;
        TAreaLanes walk{};
        if (lanesWalk) walk = LayOutLanes(segs, W, w, lanes, lengths, offsets);
        // Where channel c of column col has its sum, entry col n + c: in the kernel's layout, or
        // n doubles apiece.
        std::vector<uint32_t> sumAt(static_cast<size_t>(w) * n_);
        for (int32_t col = 0; col < w; ++col)
            for (int c = 0; c < n_; ++c)
                sumAt[static_cast<size_t>(col) * n_ + c] = static_cast<uint32_t>(
                    lanesWalk ? (static_cast<size_t>(col / lanes) * 3 + c) * lanes + col % lanes
                              : static_cast<size_t>(col) * n_ + c);
        std::vector<double> acc(lanesWalk ? static_cast<size_t>(walk.groups) * 3 * lanes : static_cast<size_t>(w) * n_,
                                0.0);
        std::vector<uint8_t> bytes(lanesWalk ? acc.size() : 0);
        for (auto& r : window_) r.assign(static_cast<size_t>(W) * n_, 0);
        const double inv = 1.0 / (gx * gy);

        int32_t y = 0, row = 0;
        double pos = 0.0, b = 0.0;
        bool started = false;
        for (int64_t k = 0; k < static_cast<int64_t>(H) + h && row < to; ++k) {
            if (!started && row >= from) {
                started = true;
                LoadWindow(std::min(y, H - 1));
            }
            const bool endsAtTarget = y + 1 + kTolerance >= b + gy;
            const double end = endsAtTarget ? b + gy : y + 1;
            const double ylen = end - pos;
            const double v = endsAtTarget ? end - y : 1.0;
            pos = end;
            if (!started) {
                // before the band: only the walk
            } else if (lanesWalk) {
                kernels_.areaRow3(reinterpret_cast<const uint8_t*>(line_), walk, ylen, acc.data());
            } else if (!interpX_ && !interpY_) {
                // Shrinking on both axes: every piece samples its own source pixel. A column's running
                // sums stay in registers over its pieces; the additions and their order are unchanged.
                const T* line = line_;
                const TAreaSegment* sg = segs.data();
                const TAreaSegment* const end = sg + segs.size();
                while (sg != end) {
                    const int32_t col = sg->col;
                    if (col >= w) {
                        ++sg;
                        continue;
                    }
                    double* a = acc.data() + static_cast<size_t>(col) * n_;
                    // Named locals rather than an array: the compiler keeps an array's sums in memory.
                    double s0 = a[0], s1 = n_ == 3 ? a[1] : 0.0, s2 = n_ == 3 ? a[2] : 0.0;
                    for (; sg != end && sg->col == col; ++sg) {
                        const double area = sg->length * ylen;
                        const T* p = line + static_cast<size_t>(sg->x) * n_;
                        s0 += area * static_cast<double>(p[0]);
                        if constexpr (n_ == 3) {
                            s1 += area * static_cast<double>(p[1]);
                            s2 += area * static_cast<double>(p[2]);
                        }
                    }
                    a[0] = s0;
                    if constexpr (n_ == 3) {
                        a[1] = s1;
                        a[2] = s2;
                    }
                }
            } else {
                for (const TAreaSegment& s : segs) {
                    if (s.col >= w) continue;
                    const double area = s.length * ylen;
                    double* a = acc.data() + static_cast<size_t>(s.col) * n_;
                    for (int c = 0; c < n_; ++c) a[c] += area * Sample(s.x, c, s.u, v);
                }
            }
            if (endsAtTarget) {
                b = end;
                if (started) {
                    T* out = reinterpret_cast<T*>(dst_.Row(row));
                    if (lanesWalk) {
                        kernels_.areaBytes(acc.data(), static_cast<int32_t>(acc.size()), inv, bytes.data());
                        for (size_t i = 0; i < sumAt.size(); ++i) out[i] = static_cast<T>(bytes[sumAt[i]]);
                    } else {
                        for (size_t i = 0; i < sumAt.size(); ++i)
                            out[i] = static_cast<T>(RoundHalfEvenClamped(acc[sumAt[i]] * inv, static_cast<int64_t>(max_)));
                        std::fill(acc.begin(), acc.end(), 0.0);
                    }
                    if (progress) progress(static_cast<int>(static_cast<double>(row - from + 1) / (to - from) * 100.0));
                }
                ++row;
            } else {
                ++y;
                if (started && y < H) LoadWindow(y);
            }
        }
    }

private:
    // The shrinking walk's segments for `lanes` columns at once (TAreaLanes), into lengths and offsets.
    static TAreaLanes LayOutLanes(const std::vector<TAreaSegment>& segs, int32_t W, int32_t w, int32_t lanes,
                                  std::vector<double>& lengths, std::vector<int32_t>& offsets)
    {
        std::vector<int32_t> count(static_cast<size_t>(w), 0);
        int32_t per = 0;
        for (const TAreaSegment& sg : segs)
            if (sg.col < w) per = std::max(per, ++count[static_cast<size_t>(sg.col)]);
        const int32_t groups = (w + lanes - 1) / lanes;
        const size_t total = static_cast<size_t>(groups) * per * lanes;
        lengths.assign(total, 0.0);
        offsets.assign(total, 0);
        auto at = [&](int32_t col, int32_t k) {
            return (static_cast<size_t>(col / lanes) * per + k) * lanes + col % lanes;
        };
        std::fill(count.begin(), count.end(), 0);
        for (const TAreaSegment& sg : segs) {
            if (sg.col >= w) continue;
            const size_t i = at(sg.col, count[static_cast<size_t>(sg.col)]++);
            lengths[i] = sg.length;
            offsets[i] = 3 * sg.x;
        }
        // Padding reads the column's last pixel again, so a group reads near the row's end only
        // where its columns do.
        for (int32_t col = 0; col < w; ++col)
            for (int32_t k = count[static_cast<size_t>(col)]; k < per; ++k)
                offsets[at(col, k)] = k > 0 ? offsets[at(col, k - 1)] : 0;
        int32_t whole = 0;
        while (whole < groups) {
            bool near = false;
            for (int32_t col = whole * lanes; col < std::min(w, (whole + 1) * lanes); ++col)
                for (int32_t k = 0; k < per; ++k) near |= offsets[at(col, k)] + 4 > 3 * W;
            if (near) break;
            ++whole;
        }
        return TAreaLanes{lengths.data(), offsets.data(), lanes, per, groups, whole};
    }

    // Rows y-1 .. y+2 around the current row, edge rows repeated outside the image. Shrinking
    // only reads the current row while it is current: its own bytes, not a copy.
    void LoadWindow(int32_t y)
    {
        if (!interpX_ && !interpY_) {
            line_ = reinterpret_cast<const T*>(src_(y));
            return;
        }
        for (int i = 0; i < 4; ++i) {
            int32_t r = std::clamp(y - 1 + i, 0, H_ - 1);
            if (!interpY_ && i != 1) continue;
            const T* p = reinterpret_cast<const T*>(src_(r));
            std::memcpy(window_[i].data(), p, sizeof(T) * static_cast<size_t>(W_) * n_);
        }
    }

    double P(int i, int32_t x, int c) const
    {
        x = std::clamp(x, 0, W_ - 1);
        return static_cast<double>(window_[i][static_cast<size_t>(x) * n_ + c]);
    }

    double AlongX(int i, int32_t x, int c, double u) const
    {
        if (!interpX_) return P(i, x, c);
        if (!bicubic_) return (1.0 - u) * P(i, x, c) + u * P(i, x + 1, c);
        double r = P(i, x - 1, c) * CubicOuter(u + 1.0) + P(i, x, c) * CubicInner(u) +
                   P(i, x + 1, c) * CubicInner(1.0 - u) + P(i, x + 2, c) * CubicOuter(2.0 - u);
        return std::clamp(r, 0.0, max_);
    }

    double Sample(int32_t x, int c, double u, double v) const
    {
        if (!interpY_) return AlongX(1, x, c, u);
        if (!bicubic_) {
            if (!interpX_) return (1.0 - v) * P(1, x, c) + v * P(2, x, c);
            return (1.0 - v) * AlongX(1, x, c, u) + v * AlongX(2, x, c, u);
        }
        double r0 = AlongX(0, x, c, u), r1 = AlongX(1, x, c, u), r2 = AlongX(2, x, c, u), r3 = AlongX(3, x, c, u);
        if (interpX_) {
            r0 = static_cast<double>(RoundHalfEven(r0));
            r1 = static_cast<double>(RoundHalfEven(r1));
            r2 = static_cast<double>(RoundHalfEven(r2));
            r3 = static_cast<double>(RoundHalfEven(r3));
        }
        double r = r0 * CubicOuter(v + 1.0) + r1 * CubicInner(v) + r2 * CubicInner(1.0 - v) + r3 * CubicOuter(2.0 - v);
        return std::clamp(r, 0.0, max_);
    }

    const TRowSource& src_;
    int32_t W_, H_;
    TImageBuffer& dst_;
    bool bicubic_;
    static constexpr int n_ = N;
    static_assert(N == 1 || N == 3, "grey or three-channel pixels");
    double max_;
    bool interpX_ = false, interpY_ = false;
    std::vector<T> window_[4];
    const T* line_ = nullptr;
    const TRowKernels& kernels_ = RowKernels(SimdLevel());
};

template <typename T, int N>
void RunBands(TImageBuffer& source, TImageBuffer& target, bool bicubic, double maxValue, const TProgressFn& progress,
              int workers)
{
    const int32_t W = source.Width(), H = source.Height();
    const TRowSource rows = [&source](int32_t y) -> const uint8_t* { return source.Row(y); };
    RunRowBands(source, target, workers, [&](int32_t from, int32_t to, bool first) {
        AreaEngine<T, N>(rows, W, H, target, bicubic, maxValue).Run(first ? progress : TProgressFn{}, from, to);
    });
}

}  // namespace

void AreaResample(TImageBuffer& source, TImageBuffer& target, bool bicubic, const TProgressFn& progress, int workers)
{
    if (source.IsEmpty() || target.IsEmpty()) return;
    switch (source.PixelFormat()) {
    case pf8g: RunBands<uint8_t, 1>(source, target, bicubic, 255.0, progress, workers); break;
    case pf24RGB: RunBands<uint8_t, 3>(source, target, bicubic, 255.0, progress, workers); break;
    case pfGray16: RunBands<uint16_t, 1>(source, target, bicubic, 65535.0, progress, workers); break;
    case pfRGB48: RunBands<uint16_t, 3>(source, target, bicubic, 65535.0, progress, workers); break;
    default: break;
    }
}

bool AreaResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target, bool bicubic)
{
    // Only a shrinking walk reads each row once: interpolating between rows reads ahead and back.
    if (W <= 0 || H <= 0 || target.IsEmpty() || target.PixelFormat() != pf24RGB || H < target.Height()) return false;
    AreaEngine<uint8_t, 3>(sourceRow, W, H, target, bicubic, 255.0).Run({}, 0, target.Height());
    return true;
}

}  // namespace velorin
