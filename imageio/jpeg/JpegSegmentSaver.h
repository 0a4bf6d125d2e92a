#pragma once
// Keeps a JPEG file's APPn and COM segments while libjpeg reads it: each one appended as it comes,
// up to a count and a total size far above any photograph's. libjpeg's own saving walks its whole
// list for every segment, which a file of a few hundred thousand segments turns into hours.
#include <cstdio>

#include <jpeglib.h>

#include <cstdint>
#include <vector>

namespace velorin {

struct TSavedSegment {
    uint8_t code;
    std::vector<uint8_t> data;
};

struct JpegSegmentSaver {
    int maxSegments = 0;
    int64_t maxBytes = 0;

    std::vector<TSavedSegment> segments;  // the file's first ones, in file order
    int64_t bytes = 0;
    bool full = false;  // a segment did not fit: it and every later one are read over
    std::vector<uint8_t> scratch;
};

// Makes the saver the processor of COM and APP0 to APP15 of `cinfo`, whose client_data it takes.
// APP0 and APP14 are examined for JFIF and Adobe as libjpeg's own processors do.
void InstallJpegSegmentSaver(j_decompress_ptr cinfo, JpegSegmentSaver& saver);

}  // namespace velorin
