#include "imaging/ForwardResample.h"

#include "imaging/AreaResampler.h"
#include "imaging/FastResampler.h"
#include "imaging/KernelResampler.h"

namespace velorin {

bool ResampleForward(int32_t W, int32_t H, const TRowSource& sourceRow, TImageBuffer& target, TResampleFilter filter)
{
    // A picture of the target's size is copied, not resampled, by TImageProc.
    if (target.PixelFormat() != pf24RGB || (W <= 1 && H <= 1) || (W == target.Width() && H == target.Height()))
        return false;
    // The dispatch of TImageProc for a 24-bit source.
    if (filter == rfBilinear || filter == rfBicubic) return AreaResampleForward(W, H, sourceRow, target, filter == rfBicubic);
    if (filter == rfFastLinear) return FastResampleForward(W, H, sourceRow, target);
    if (IsKernelFilter(filter)) return KernelResampleForward(W, H, sourceRow, target, filter);
    return false;  // nearest neighbour and the projections work on the whole picture
}

}  // namespace velorin
