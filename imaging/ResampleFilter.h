#pragma once
#include <cstdint>
#include <functional>

namespace velorin {

enum TResampleFilter : uint8_t {
    rfNone = 0,
    rfTriangle = 1,
    rfHermite = 2,
    rfBell = 3,
    rfBSpline = 4,
    rfLanczos3 = 5,
    rfMitchell = 6,
    rfNearest = 7,
    rfLinear = 8,
    rfFastLinear = 9,
    rfBilinear = 10,
    rfBicubic = 11,
    rfProjectBW = 12,
    rfProjectWB = 13,
};

bool IsKernelFilter(TResampleFilter f);
double KernelSupport(TResampleFilter f);
double KernelValue(TResampleFilter f, double x);

// Whole percent; engines may call it from a worker thread.
using TProgressFn = std::function<void(int percent)>;

// Gives source row y of a picture that can only be read forward, such as a decoder's: asked for
// rows in increasing order, each at most once.
using TRowSource = std::function<const uint8_t*(int32_t y)>;

}  // namespace velorin
