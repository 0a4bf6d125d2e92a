#pragma once
// libjpeg source and destination managers over our streams.
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "imageio/io/Stream.h"

namespace velorin {

struct JpegStreamSource {
    jpeg_source_mgr pub;
    TStream* stream;
    bool startOfFile;
    bool* abortFlag;
    std::vector<JOCTET> buffer;
};

struct JpegStreamDestination {
    jpeg_destination_mgr pub;
    TStream* stream;
    bool* abortFlag;
    std::vector<JOCTET> buffer;
};

constexpr size_t kJpegStreamBufferSize = 65536;

void AttachJpegSource(j_decompress_ptr cinfo, JpegStreamSource& source, TStream& stream, bool* abortFlag);
void AttachJpegDestination(j_compress_ptr cinfo, JpegStreamDestination& destination, TStream& stream,
                           bool* abortFlag);

}  // namespace velorin
