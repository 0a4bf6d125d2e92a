#include "imageio/jpeg/JpegCost.h"

#include <cstdio>

#include <jpeglib.h>

namespace velorin {

namespace {

int64_t RoundUp(int64_t value, int64_t step) { return step > 0 ? (value + step - 1) / step * step : value; }

}  // namespace

TJpegCost MeasureJpegCost(const jpeg_decompress_struct& cinfo, int64_t dataBytes)
{
    TJpegCost cost;
    cost.Width = static_cast<int32_t>(cinfo.image_width);
    cost.Height = static_cast<int32_t>(cinfo.image_height);
    cost.Components = cinfo.num_components;
    cost.DataBytes = dataBytes;
    cost.WholeCoefficients = cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components;
    // The coefficient buffer of each component is padded to whole MCUs.
    for (int c = 0; c < cinfo.num_components && cinfo.comp_info; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        cost.Blocks += RoundUp(comp.width_in_blocks, comp.h_samp_factor) * RoundUp(comp.height_in_blocks, comp.v_samp_factor);
    }
    return cost;
}

}  // namespace velorin
