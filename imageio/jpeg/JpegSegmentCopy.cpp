#include "imageio/jpeg/JpegSegmentCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velorin {

namespace {

enum : uint8_t {
    kSof0 = 0xC0, kDht = 0xC4, kJpg = 0xC8, kDac = 0xCC, kSof15 = 0xCF,
    kRst0 = 0xD0, kRst7 = 0xD7, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kDqt = 0xDB, kDri = 0xDD,
    kApp0 = 0xE0, kApp14 = 0xEE, kApp15 = 0xEF, kCom = 0xFE,
};

bool IsFrame(uint8_t code) { return code >= kSof0 && code <= kSof15 && code != kDht && code != kJpg && code != kDac; }
bool IsTable(uint8_t code) { return code == kDht || code == kDqt || code == kDac || code == kDri; }
bool IsMetadata(uint8_t code) { return (code >= kApp0 && code <= kApp15) || code == kCom; }

bool IsAdobe(const uint8_t* payload, size_t size) { return size >= 12 && std::memcmp(payload, "Adobe", 5) == 0; }
bool IsJfif(const uint8_t* payload, size_t size) { return size >= 14 && std::memcmp(payload, "JFIF", 5) == 0; }

// The input in large pieces: the entropy-coded data is searched for markers a piece at a time.
class TPieceReader {
public:
    explicit TPieceReader(TStream& in) : in_(in), piece_(1 << 16) {}

    bool Byte(uint8_t& b)
    {
        if (at_ == filled_ && !Fill()) return false;
        b = piece_[at_++];
        return true;
    }
    bool Bytes(uint8_t* to, size_t count)
    {
        while (count > 0) {
            if (at_ == filled_ && !Fill()) return false;
            const size_t n = std::min(count, filled_ - at_);
            std::memcpy(to, piece_.data() + at_, n);
            at_ += n;
            to += n;
            count -= n;
        }
        return true;
    }

    // Copies one scan's entropy-coded data to `out`, stuffed bytes and restart markers included,
    // and reads the marker that ends it. Fill bytes before that marker are left behind, as a decoder
    // passes over them. False when the stream ends first or a write falls short (`writeFailed`).
    bool CopyScan(TStream& out, uint8_t& marker, bool& writeFailed)
    {
        for (;;) {
            if (at_ == filled_ && !Fill()) return false;
            // The piece is written in runs as long as possible (each write is a system call): a run
            // ends at a marker, or at an 0xFF whose next byte lies in the next piece or is fill.
            const size_t end = RunEnd();
            if (!Write(out, piece_.data() + at_, end - at_, writeFailed)) return false;
            at_ = end;
            if (at_ == filled_) continue;
            ++at_;
            uint8_t code = 0xFF;
            while (code == 0xFF)
                if (!Byte(code)) return false;
            if (code != 0 && (code < kRst0 || code > kRst7)) {
                marker = code;
                return true;
            }
            const uint8_t pair[2] = {0xFF, code};
            if (!Write(out, pair, 2, writeFailed)) return false;
        }
    }

private:
    // Where the run from the current position ends: at the first 0xFF that is neither a stuffed
    // byte nor a restart marker, or at the piece's end.
    size_t RunEnd() const
    {
        size_t p = at_;
        while (p < filled_) {
            const auto* ff = static_cast<const uint8_t*>(std::memchr(piece_.data() + p, 0xFF, filled_ - p));
            if (!ff) return filled_;
            p = static_cast<size_t>(ff - piece_.data());
            if (p + 1 >= filled_) return p;
            const uint8_t next = piece_[p + 1];
            if (next != 0 && (next < kRst0 || next > kRst7)) return p;
            p += 2;
        }
        return filled_;
    }

    bool Fill()
    {
        filled_ = in_.Read(piece_.data(), piece_.size());
        at_ = 0;
        return filled_ > 0;
    }
    static bool Write(TStream& out, const uint8_t* data, size_t count, bool& writeFailed)
    {
        writeFailed = count > 0 && out.Write(data, count) != count;
        return !writeFailed;
    }

    TStream& in_;
    std::vector<uint8_t> piece_;
    size_t at_ = 0, filled_ = 0;
};

// The next marker's code: fill bytes are passed over, anything else that is not a marker fails.
bool NextMarker(TPieceReader& in, uint8_t& code)
{
    uint8_t b = 0;
    if (!in.Byte(b) || b != 0xFF) return false;
    while (b == 0xFF)
        if (!in.Byte(b)) return false;
    code = b;
    return code != 0;
}

// A segment with a length word, whole: marker, length and payload.
bool ReadSegment(TPieceReader& in, uint8_t code, std::vector<uint8_t>& segment)
{
    uint8_t length[2];
    if (!in.Bytes(length, 2)) return false;
    const size_t size = static_cast<size_t>(length[0] << 8 | length[1]);
    if (size < 2) return false;
    segment.assign({0xFF, code, length[0], length[1]});
    segment.resize(2 + size);
    return in.Bytes(segment.data() + 4, size - 2);
}

bool Put(TStream& out, const uint8_t* data, size_t count) { return count == 0 || out.Write(data, count) == count; }
bool Put(TStream& out, const std::vector<uint8_t>& bytes) { return Put(out, bytes.data(), bytes.size()); }

// The markers in their order, the file's own Adobe segments (`adobe`) where an Adobe segment of
// the list stands, or else where one would sort: before the first later APPn or COM.
bool PutMarkers(TStream& out, const TMarkerList& markers, const std::vector<uint8_t>& adobe)
{
    bool adobeDone = false;
    for (int32_t i = 0; i < markers.Count(); ++i) {
        const uint8_t code = markers.Code(i);
        const size_t size = markers.Payload(i).size();
        const bool listAdobe = code == kApp14 && IsAdobe(markers.Data(i), size);
        if (!adobeDone && (listAdobe || code > kApp14)) {
            adobeDone = true;
            if (!Put(out, adobe)) return false;
        }
        if (listAdobe || size > 65533) continue;
        const uint8_t head[4] = {0xFF, code, static_cast<uint8_t>((size + 2) >> 8), static_cast<uint8_t>(size + 2)};
        if (!Put(out, head, 4) || !Put(out, markers.Data(i), size)) return false;
    }
    return adobeDone || Put(out, adobe);
}

}  // namespace

TJpegCopyResult CopyJpegAroundSegments(TStream& input, TStream& output, const TMarkerList& markers)
{
    TPieceReader in(input);
    uint8_t soi[2];
    if (!in.Bytes(soi, 2) || soi[0] != 0xFF || soi[1] != kSoi) return TJpegCopyResult::Unsafe;

    // Up to the first scan: the tables and the frame kept, the JFIF and Adobe segments set aside.
    std::vector<uint8_t> jfif, adobe, tables, segment;
    bool firstApp0 = true, frame = false;
    uint8_t code = 0;
    for (;;) {
        if (!NextMarker(in, code)) return TJpegCopyResult::Unsafe;
        if (code == kSos) break;
        if (!IsMetadata(code) && !IsTable(code) && !IsFrame(code)) return TJpegCopyResult::Unsafe;
        if (!ReadSegment(in, code, segment)) return TJpegCopyResult::Unsafe;
        const uint8_t* payload = segment.data() + 4;
        const size_t size = segment.size() - 4;
        if (code == kApp0 && firstApp0) {
            firstApp0 = false;
            if (IsJfif(payload, size)) jfif = segment;
        } else if (code == kApp14 && IsAdobe(payload, size)) {
            adobe.insert(adobe.end(), segment.begin(), segment.end());
        } else if (IsFrame(code)) {
            if (frame) return TJpegCopyResult::Unsafe;
            frame = true;
            tables.insert(tables.end(), segment.begin(), segment.end());
        } else if (IsTable(code)) {
            tables.insert(tables.end(), segment.begin(), segment.end());
        }
    }
    if (!frame) return TJpegCopyResult::Unsafe;
    if (!Put(output, soi, 2) || !Put(output, jfif) || !PutMarkers(output, markers, adobe) ||
        !Put(output, tables))
        return TJpegCopyResult::WriteFailed;

    // The scans and what stands between them, to the end of image.
    for (;;) {
        if (code == kEoi) {
            const uint8_t eoi[2] = {0xFF, kEoi};
            return Put(output, eoi, 2) ? TJpegCopyResult::Written : TJpegCopyResult::WriteFailed;
        }
        if (!IsMetadata(code) && !IsTable(code) && code != kSos) return TJpegCopyResult::Unsafe;
        if (!ReadSegment(in, code, segment)) return TJpegCopyResult::Unsafe;
        if (IsMetadata(code)) {
            if (!NextMarker(in, code)) return TJpegCopyResult::Unsafe;
            continue;
        }
        if (!Put(output, segment)) return TJpegCopyResult::WriteFailed;
        if (code != kSos) {
            if (!NextMarker(in, code)) return TJpegCopyResult::Unsafe;
            continue;
        }
        bool writeFailed = false;
        if (!in.CopyScan(output, code, writeFailed))
            return writeFailed ? TJpegCopyResult::WriteFailed : TJpegCopyResult::Unsafe;
    }
}

}  // namespace velorin
