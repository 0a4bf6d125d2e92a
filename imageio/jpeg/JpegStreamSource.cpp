#include "imageio/jpeg/JpegStreamSource.h"

namespace velorin {

namespace {

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegStreamSource*>(cinfo->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    size_t n = src->stream->Read(src->buffer.data(), src->buffer.size());
    if (n == 0) {
        if (src->startOfFile && src->abortFlag) *src->abortFlag = true;
        // An inserted end-of-image lets libjpeg finish a cut-off file with a warning.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer.data();
    src->pub.bytes_in_buffer = n;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    if (count <= 0) return;
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo)
{
    auto* dst = reinterpret_cast<JpegStreamDestination*>(cinfo->dest);
    dst->buffer.resize(kJpegStreamBufferSize);
    dst->pub.next_output_byte = dst->buffer.data();
    dst->pub.free_in_buffer = dst->buffer.size();
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* dst = reinterpret_cast<JpegStreamDestination*>(cinfo->dest);
    if (dst->stream->Write(dst->buffer.data(), dst->buffer.size()) < dst->buffer.size() && dst->abortFlag)
        *dst->abortFlag = true;
    dst->pub.next_output_byte = dst->buffer.data();
    dst->pub.free_in_buffer = dst->buffer.size();
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* dst = reinterpret_cast<JpegStreamDestination*>(cinfo->dest);
    size_t filled = dst->buffer.size() - dst->pub.free_in_buffer;
    if (filled > 0 && dst->stream->Write(dst->buffer.data(), filled) < filled && dst->abortFlag)
        *dst->abortFlag = true;
}

}  // namespace

void AttachJpegSource(j_decompress_ptr cinfo, JpegStreamSource& source, TStream& stream, bool* abortFlag)
{
    if (source.buffer.empty()) source.buffer.resize(kJpegStreamBufferSize);
    source.stream = &stream;
    source.abortFlag = abortFlag;
    source.startOfFile = true;
    source.pub.init_source = InitSource;
    source.pub.fill_input_buffer = FillInputBuffer;
    source.pub.skip_input_data = SkipInputData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermSource;
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    cinfo->src = &source.pub;
}

void AttachJpegDestination(j_compress_ptr cinfo, JpegStreamDestination& destination, TStream& stream,
                           bool* abortFlag)
{
    destination.stream = &stream;
    destination.abortFlag = abortFlag;
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = EmptyOutputBuffer;
    destination.pub.term_destination = TermDestination;
    cinfo->dest = &destination.pub;
}

}  // namespace velorin
