#include "imageio/jpeg/JpegSegmentSaver.h"

#include <jerror.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace velorin {

namespace {

enum class ReadResult { Done, OutOfMemory };

// Next bytes of the segment from the source manager, which never suspends.
void TakeBytes(j_decompress_ptr cinfo, uint8_t* to, size_t count)
{
    jpeg_source_mgr* src = cinfo->src;
    while (count > 0) {
        if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
        const size_t n = std::min(count, src->bytes_in_buffer);
        std::memcpy(to, src->next_input_byte, n);
        src->next_input_byte += n;
        src->bytes_in_buffer -= n;
        to += n;
        count -= n;
    }
}

// What libjpeg learns from APP0 and APP14 when it reads them itself: the JFIF density and version,
// the Adobe colour transform, and the same warning and trace messages.
void ExamineApp0(j_decompress_ptr cinfo, const uint8_t* data, long length)
{
    if (length >= 14 && std::memcmp(data, "JFIF", 5) == 0) {
        cinfo->saw_JFIF_marker = TRUE;
        cinfo->JFIF_major_version = data[5];
        cinfo->JFIF_minor_version = data[6];
        cinfo->density_unit = data[7];
        cinfo->X_density = static_cast<UINT16>((data[8] << 8) + data[9]);
        cinfo->Y_density = static_cast<UINT16>((data[10] << 8) + data[11]);
        if (cinfo->JFIF_major_version != 1)
            WARNMS2(cinfo, JWRN_JFIF_MAJOR, cinfo->JFIF_major_version, cinfo->JFIF_minor_version);
        TRACEMS5(cinfo, 1, JTRC_JFIF, cinfo->JFIF_major_version, cinfo->JFIF_minor_version, cinfo->X_density,
                 cinfo->Y_density, cinfo->density_unit);
        if (data[12] | data[13]) TRACEMS2(cinfo, 1, JTRC_JFIF_THUMBNAIL, data[12], data[13]);
        if (length - 14 != static_cast<long>(data[12]) * data[13] * 3)
            TRACEMS1(cinfo, 1, JTRC_JFIF_BADTHUMBNAILSIZE, static_cast<int>(length - 14));
    } else if (length >= 6 && std::memcmp(data, "JFXX", 5) == 0) {
        switch (data[5]) {
        case 0x10: TRACEMS1(cinfo, 1, JTRC_THUMB_JPEG, static_cast<int>(length)); break;
        case 0x11: TRACEMS1(cinfo, 1, JTRC_THUMB_PALETTE, static_cast<int>(length)); break;
        case 0x13: TRACEMS1(cinfo, 1, JTRC_THUMB_RGB, static_cast<int>(length)); break;
        default: TRACEMS2(cinfo, 1, JTRC_JFIF_EXTENSION, data[5], static_cast<int>(length)); break;
        }
    } else {
        TRACEMS1(cinfo, 1, JTRC_APP0, static_cast<int>(length));
    }
}

void ExamineApp14(j_decompress_ptr cinfo, const uint8_t* data, long length)
{
    if (length >= 12 && std::memcmp(data, "Adobe", 5) == 0) {
        TRACEMS4(cinfo, 1, JTRC_ADOBE, (data[5] << 8) + data[6], (data[7] << 8) + data[8], (data[9] << 8) + data[10],
                 data[11]);
        cinfo->saw_Adobe_marker = TRUE;
        cinfo->Adobe_transform = data[11];
    } else {
        TRACEMS1(cinfo, 1, JTRC_APP14, static_cast<int>(length));
    }
}

// Reads one segment's payload of `length` bytes and keeps it while the limits allow. Holds the
// only objects with destructors, so the caller may leave through libjpeg's error exit afterwards.
ReadResult ReadSegment(j_decompress_ptr cinfo, JpegSegmentSaver& saver, int code, long length)
{
    try {
        saver.scratch.resize(static_cast<size_t>(length));
        TakeBytes(cinfo, saver.scratch.data(), saver.scratch.size());
        saver.full = saver.full || static_cast<int64_t>(saver.segments.size()) >= saver.maxSegments ||
                     saver.bytes + length > saver.maxBytes;
        if (!saver.full) {
            saver.segments.push_back({static_cast<uint8_t>(code), saver.scratch});
            saver.bytes += length;
        }
    } catch (const std::bad_alloc&) {
        return ReadResult::OutOfMemory;
    }
    return ReadResult::Done;
}

boolean ProcessSegment(j_decompress_ptr cinfo)
{
    auto* saver = static_cast<JpegSegmentSaver*>(cinfo->client_data);
    const int code = cinfo->unread_marker;
    uint8_t word[2];
    TakeBytes(cinfo, word, 2);
    const long length = ((word[0] << 8) | word[1]) - 2;
    const uint8_t* data = nullptr;
    if (length >= 0) {
        switch (ReadSegment(cinfo, *saver, code, length)) {
        case ReadResult::Done: break;
        case ReadResult::OutOfMemory: ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10); break;
        }
        data = saver->scratch.data();
    }
    // A length word below 2 keeps nothing, as libjpeg's own saving does.
    const long kept = length >= 0 ? length : 0;
    if (code == JPEG_APP0) ExamineApp0(cinfo, data, kept);
    else if (code == JPEG_APP0 + 14) ExamineApp14(cinfo, data, kept);
    else TRACEMS2(cinfo, 1, JTRC_MISC_MARKER, code, static_cast<int>(length));
    return TRUE;
}

}  // namespace

void InstallJpegSegmentSaver(j_decompress_ptr cinfo, JpegSegmentSaver& saver)
{
    cinfo->client_data = &saver;
    saver.scratch.reserve(65535);
    jpeg_set_marker_processor(cinfo, JPEG_COM, ProcessSegment);
    for (int m = 0; m < 16; ++m) jpeg_set_marker_processor(cinfo, JPEG_APP0 + m, ProcessSegment);
}

}  // namespace velorin
