#include "imageio/metadata/ExifBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "imageio/io/ByteView.h"
#include "imageio/metadata/ExifOrientation.h"
#include "imageio/metadata/ExifSignature.h"

namespace velorin {

namespace {

enum TiffType : uint16_t { tByte = 1, tAscii = 2, tShort = 3, tLong = 4, tRational = 5, tUndefined = 7, tSRational = 10 };
enum class Group { Ifd0, Exif, Gps };
enum class Kind { Text, Integer, Real, Reals, IsoPair, Raw, Wide, GpsVersion, GpsAltitudeRef, ByteCode };
enum class When { NotEmpty, Differs, NeitherMinus1NorZero, ZeroOrMore, AnyElement, Always };

struct TagDef {
    uint16_t tag;
    Group group;
    Kind kind;
    When when;
    void* (*member)(TExifTags&);
    int elements = 1;
    double absent = -1;
    bool isSigned = false;  // written as SRATIONAL
};

#define M(name) [](TExifTags& t) -> void* { return &t.name; }
#define A(name) [](TExifTags& t) -> void* { return t.name.data(); }

// Every tag of the three IFDs that the block keeps, in the order they are written within each IFD.
const TagDef kTags[] = {
    {270, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifImageDescription)},
    {305, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifSoftware)},
    {18246, Group::Ifd0, Kind::Integer, When::ZeroOrMore, M(ExifRating)},
    {40091, Group::Ifd0, Kind::Wide, When::NotEmpty, M(ExifXpTitle)},
    {40092, Group::Ifd0, Kind::Wide, When::NotEmpty, M(ExifXpComment)},
    {40093, Group::Ifd0, Kind::Wide, When::NotEmpty, M(ExifXpAuthor)},
    {40094, Group::Ifd0, Kind::Wide, When::NotEmpty, M(ExifXpKeywords)},
    {40095, Group::Ifd0, Kind::Wide, When::NotEmpty, M(ExifXpSubject)},
    {315, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifArtist)},
    {271, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifMake)},
    {272, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifModel)},
    {306, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifDateTime)},
    {318, Group::Ifd0, Kind::Reals, When::AnyElement, A(ExifWhitePoint), 2},
    {531, Group::Ifd0, Kind::Integer, When::NeitherMinus1NorZero, M(ExifYCbCrPositioning)},
    {319, Group::Ifd0, Kind::Reals, When::AnyElement, A(ExifPrimaryChromaticities), 6},
    {529, Group::Ifd0, Kind::Reals, When::AnyElement, A(ExifYCbCrCoefficients), 3},
    {532, Group::Ifd0, Kind::Reals, When::AnyElement, A(ExifReferenceBlackWhite), 6},
    {33432, Group::Ifd0, Kind::Text, When::NotEmpty, M(ExifCopyright)},

    {33434, Group::Exif, Kind::Real, When::Differs, M(ExifExposureTime)},
    {33437, Group::Exif, Kind::Real, When::Differs, M(ExifFNumber)},
    {34850, Group::Exif, Kind::Integer, When::Differs, M(ExifExposureProgram)},
    {34855, Group::Exif, Kind::IsoPair, When::Always, A(ExifIsoSpeedRatings), 2, 0},
    {36864, Group::Exif, Kind::Raw, When::Always, M(ExifVersion)},
    {36867, Group::Exif, Kind::Text, When::NotEmpty, M(ExifDateTimeOriginal)},
    {36868, Group::Exif, Kind::Text, When::NotEmpty, M(ExifDateTimeDigitized)},
    {37122, Group::Exif, Kind::Real, When::Differs, M(ExifCompressedBitsPerPixel), 1, 0},
    {37377, Group::Exif, Kind::Real, When::Differs, M(ExifShutterSpeedValue), 1, -1, true},
    {37378, Group::Exif, Kind::Real, When::Differs, M(ExifApertureValue)},
    {37379, Group::Exif, Kind::Real, When::Differs, M(ExifBrightnessValue), 1, -1000, true},
    {37380, Group::Exif, Kind::Real, When::Differs, M(ExifExposureBiasValue), 1, -1000, true},
    {37381, Group::Exif, Kind::Real, When::Differs, M(ExifMaxApertureValue), 1, -1000},
    {37382, Group::Exif, Kind::Real, When::Differs, M(ExifSubjectDistance)},
    {37383, Group::Exif, Kind::Integer, When::Differs, M(ExifMeteringMode)},
    {37384, Group::Exif, Kind::Integer, When::Differs, M(ExifLightSource)},
    {37385, Group::Exif, Kind::Integer, When::Differs, M(ExifFlash)},
    {37386, Group::Exif, Kind::Real, When::Differs, M(ExifFocalLength)},
    {37520, Group::Exif, Kind::Text, When::NotEmpty, M(ExifSubsecTime)},
    {37521, Group::Exif, Kind::Text, When::NotEmpty, M(ExifSubsecTimeOriginal)},
    {37522, Group::Exif, Kind::Text, When::NotEmpty, M(ExifSubsecTimeDigitized)},
    {40960, Group::Exif, Kind::Raw, When::NotEmpty, M(ExifFlashpixVersion)},
    {40961, Group::Exif, Kind::Integer, When::Differs, M(ExifColorSpace)},
    {40962, Group::Exif, Kind::Integer, When::Differs, M(ExifPixelXDimension), 1, 0},
    {40963, Group::Exif, Kind::Integer, When::Differs, M(ExifPixelYDimension), 1, 0},
    {40964, Group::Exif, Kind::Text, When::NotEmpty, M(ExifRelatedSoundFile)},
    {41486, Group::Exif, Kind::Real, When::Differs, M(ExifFocalPlaneXResolution)},
    {41487, Group::Exif, Kind::Real, When::Differs, M(ExifFocalPlaneYResolution)},
    {41488, Group::Exif, Kind::Integer, When::Differs, M(ExifFocalPlaneResolutionUnit)},
    {41493, Group::Exif, Kind::Real, When::Differs, M(ExifExposureIndex)},
    {41495, Group::Exif, Kind::Integer, When::Differs, M(ExifSensingMethod)},
    {41728, Group::Exif, Kind::ByteCode, When::Differs, M(ExifFileSource)},
    {41729, Group::Exif, Kind::ByteCode, When::Differs, M(ExifSceneType)},
    {41986, Group::Exif, Kind::Integer, When::Differs, M(ExifExposureMode)},
    {41987, Group::Exif, Kind::Integer, When::Differs, M(ExifWhiteBalance)},
    {41988, Group::Exif, Kind::Real, When::Differs, M(ExifDigitalZoomRatio)},
    {41989, Group::Exif, Kind::Integer, When::Differs, M(ExifFocalLengthIn35mmFilm)},
    {41990, Group::Exif, Kind::Integer, When::Differs, M(ExifSceneCaptureType)},
    {41991, Group::Exif, Kind::Integer, When::Differs, M(ExifGainControl)},
    {41992, Group::Exif, Kind::Integer, When::Differs, M(ExifContrast)},
    {41993, Group::Exif, Kind::Integer, When::Differs, M(ExifSaturation)},
    {41994, Group::Exif, Kind::Integer, When::Differs, M(ExifSharpness)},
    {41996, Group::Exif, Kind::Integer, When::Differs, M(ExifSubjectDistanceRange)},
    {42016, Group::Exif, Kind::Text, When::NotEmpty, M(ExifImageUniqueID)},

    {0, Group::Gps, Kind::GpsVersion, When::Always, M(ExifGpsVersionID)},
    {1, Group::Gps, Kind::Raw, When::Always, M(ExifGpsLatitudeRef)},
    {2, Group::Gps, Kind::Reals, When::Always, A(ExifGpsLatitude), 3, 0},
    {3, Group::Gps, Kind::Raw, When::Always, M(ExifGpsLongitudeRef)},
    {4, Group::Gps, Kind::Reals, When::Always, A(ExifGpsLongitude), 3, 0},
    {5, Group::Gps, Kind::GpsAltitudeRef, When::Always, M(ExifGpsAltitudeRef)},
    {6, Group::Gps, Kind::Real, When::Always, M(ExifGpsAltitude), 1, 0},
    {7, Group::Gps, Kind::Reals, When::Always, A(ExifGpsTimeStamp), 3, 0},
    {8, Group::Gps, Kind::Text, When::NotEmpty, M(ExifGpsSatellites)},
    {9, Group::Gps, Kind::Raw, When::Always, M(ExifGpsStatus)},
    {10, Group::Gps, Kind::Raw, When::Always, M(ExifGpsMeasureMode)},
    {11, Group::Gps, Kind::Real, When::Always, M(ExifGpsDop), 1, 0},
    {12, Group::Gps, Kind::Raw, When::Always, M(ExifGpsSpeedRef)},
    {13, Group::Gps, Kind::Real, When::Always, M(ExifGpsSpeed), 1, 0},
    {14, Group::Gps, Kind::Raw, When::Always, M(ExifGpsTrackRef)},
    {15, Group::Gps, Kind::Real, When::Always, M(ExifGpsTrack), 1, 0},
    {16, Group::Gps, Kind::Raw, When::Always, M(ExifGpsImgDirectionRef)},
    {17, Group::Gps, Kind::Real, When::Always, M(ExifGpsImgDirection), 1, 0},
    {18, Group::Gps, Kind::Text, When::NotEmpty, M(ExifGpsMapDatum)},
    {19, Group::Gps, Kind::Raw, When::Always, M(ExifGpsDestLatitudeRef)},
    {20, Group::Gps, Kind::Reals, When::Always, A(ExifGpsDestLatitude), 3, 0},
    {21, Group::Gps, Kind::Raw, When::Always, M(ExifGpsDestLongitudeRef)},
    {22, Group::Gps, Kind::Reals, When::Always, A(ExifGpsDestLongitude), 3, 0},
    {23, Group::Gps, Kind::Raw, When::Always, M(ExifGpsDestBearingRef)},
    {24, Group::Gps, Kind::Real, When::Always, M(ExifGpsDestBearing), 1, 0},
    {25, Group::Gps, Kind::Raw, When::Always, M(ExifGpsDestDistanceRef)},
    {26, Group::Gps, Kind::Real, When::Always, M(ExifGpsDestDistance), 1, 0},
    {29, Group::Gps, Kind::Text, When::NotEmpty, M(ExifGpsDateStamp)},
};
#undef M
#undef A

constexpr uint32_t kMaxTextCount = 1048575;
// What one parse keeps of the values of its IFDs at most (a block of 64 KB holds less).
constexpr size_t kMaxKeptBytes = 1 << 20;

struct Entry {
    uint16_t tag, type;
    uint32_t count;
    uint8_t field[4];
};

// Reads the TIFF structure of a block in its byte order; every offset is checked against the block.
class TiffReader {
public:
    TiffReader(const uint8_t* data, size_t size) : view_(data, size) {}

    bool Header(uint32_t& ifd0)
    {
        if (view_.Equals(0, "II", 2)) order_ = ByteOrder::Little;
        else if (view_.Equals(0, "MM", 2)) order_ = ByteOrder::Big;
        else return false;
        ifd0 = U32(4);
        return ifd0 != 0 && view_.Has(4, 4);
    }
    ByteOrder Order() const { return order_; }
    size_t Size() const { return view_.Size(); }
    const uint8_t* Data() const { return view_.Data(); }

    // 0 where the number does not lie wholly inside the block.
    uint16_t U16(size_t at) const
    {
        uint16_t v = 0;
        view_.U16(at, order_, v);
        return v;
    }
    uint32_t U32(size_t at) const
    {
        uint32_t v = 0;
        view_.U32(at, order_, v);
        return v;
    }
    uint16_t FieldU16(const Entry& e) const { return Load16(e.field, order_); }
    uint32_t FieldU32(const Entry& e) const { return Load32(e.field, order_); }

    // Entries of the IFD at `offset`; only those lying wholly inside the block.
    std::vector<Entry> ReadIfd(uint32_t offset) const
    {
        std::vector<Entry> entries;
        if (offset < 8 || !view_.Has(offset, 2)) return entries;
        const uint16_t n = U16(offset);
        for (uint32_t i = 0; i < n; ++i) {
            const size_t at = offset + 2 + 12 * static_cast<size_t>(i);
            if (!view_.Has(at, 12)) break;
            Entry e{U16(at), U16(at + 2), U32(at + 4), {}};
            std::memcpy(e.field, view_.Data() + at + 8, 4);
            entries.push_back(e);
        }
        return entries;
    }
    // Offset of the IFD that follows the one at `offset`, 0 when none or when the link is unusable.
    uint32_t NextIfd(uint32_t offset) const
    {
        if (!view_.Has(offset, 2)) return 0;
        const size_t at = offset + 2 + 12 * static_cast<size_t>(U16(offset));
        const uint32_t next = view_.Has(at, 4) ? U32(at) : 0;
        if (next == offset || next < 8 || next >= view_.Size()) return 0;
        return next;
    }
    // The value's bytes: in the entry when they fit, else at the offset; false when outside the block.
    bool ValueBytes(const Entry& e, uint32_t elementSize, const uint8_t*& data, size_t& length) const
    {
        size_t total;
        if (!MulSize(elementSize, e.count, total)) return false;
        length = total;
        if (total <= 4) {
            data = e.field;
            return true;
        }
        const uint32_t offset = FieldU32(e);
        if (!view_.Has(offset, total)) return false;
        data = view_.Data() + offset;
        return true;
    }

private:
    ByteView view_;
    ByteOrder order_ = ByteOrder::Little;
};

const Entry* FindEntry(const std::vector<Entry>& entries, uint16_t tag)
{
    for (const Entry& e : entries)
        if (e.tag == tag) return &e;
    return nullptr;
}

bool ReadInteger(const TiffReader& r, const Entry& e, int32_t& out)
{
    if (e.type == tByte || (e.type == tUndefined && e.count == 1)) out = e.field[0];
    else if (e.type == tShort) out = r.FieldU16(e);
    else out = static_cast<int32_t>(r.FieldU32(e));
    return true;
}

bool ReadRational(const TiffReader& r, const Entry& e, uint32_t index, double& out)
{
    if (index >= e.count || (e.type != tRational && e.type != tSRational)) return false;
    const uint64_t at = static_cast<uint64_t>(r.FieldU32(e)) + 8ull * index;
    if (at + 8 > r.Size()) return false;
    const int32_t num = static_cast<int32_t>(r.U32(static_cast<size_t>(at)));
    int32_t den = static_cast<int32_t>(r.U32(static_cast<size_t>(at + 4)));
    if (den == 0) den = 1;
    out = static_cast<double>(num) / den;
    return true;
}

bool ReadRaw(const Entry& e, std::string& out)
{
    if (e.count < 1 || e.count > 4) return false;
    out.assign(reinterpret_cast<const char*>(e.field), e.count);
    return true;
}

bool ReadText(const TiffReader& r, const Entry& e, std::string& out)
{
    if (e.count <= 4) return ReadRaw(e, out) || (e.count == 0 && (out.clear(), true));
    if (e.count > kMaxTextCount) return false;
    const uint8_t* data;
    size_t length;
    if (!r.ValueBytes(e, 1, data, length)) return false;
    const void* zero = std::memchr(data, 0, length);
    out.assign(reinterpret_cast<const char*>(data), zero ? static_cast<const uint8_t*>(zero) - data : length);
    return true;
}

std::u16string Utf16LittleEndian(const uint8_t* data, size_t units)
{
    std::u16string s;
    s.reserve(units);
    for (size_t i = 0; i < units; ++i) s.push_back(static_cast<char16_t>(Load16(data + 2 * i, ByteOrder::Little)));
    return s;
}

bool ReadWide(const TiffReader& r, const Entry& e, std::u16string& out)
{
    if (e.count <= 4) {
        out.assign(1, static_cast<char16_t>(Load16(e.field, ByteOrder::Little)));
        return true;
    }
    if (e.count > kMaxTextCount) return false;
    const uint8_t* data;
    size_t length;
    if (!r.ValueBytes(e, 1, data, length)) return false;
    out = Utf16LittleEndian(data, (e.count - 2) / 2);
    return true;
}

// 8-bit text as UTF-16: UTF-8 where it is valid, byte for byte otherwise.
std::u16string WidenText(const std::string& s)
{
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        uint32_t cp = c;
        size_t n = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
        bool ok = c < 0x80 || n > 0;
        for (size_t k = 1; ok && k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) ok = false;
            else cp = cp << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += n + 1;
    }
    return out;
}

std::string NarrowText(const std::u16string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) out += {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
        else if (cp < 0x10000) out += {char(0xE0 | cp >> 12), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
        else out += {char(0xF0 | cp >> 18), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    }
    return out;
}

const std::string kUnicodeCode("UNICODE\0", 8);

void ReadTag(const TiffReader& r, const Entry& e, const TagDef& d, TExifTags& tags)
{
    void* m = d.member(tags);
    switch (d.kind) {
    case Kind::Text: ReadText(r, e, *static_cast<std::string*>(m)); break;
    case Kind::Raw: ReadRaw(e, *static_cast<std::string*>(m)); break;
    case Kind::Wide: ReadWide(r, e, *static_cast<std::u16string*>(m)); break;
    case Kind::Integer:
    case Kind::ByteCode: ReadInteger(r, e, *static_cast<int32_t*>(m)); break;
    case Kind::Real: ReadRational(r, e, 0, *static_cast<double*>(m)); break;
    case Kind::Reals:
        for (int i = 0; i < d.elements; ++i) ReadRational(r, e, static_cast<uint32_t>(i), static_cast<double*>(m)[i]);
        break;
    case Kind::IsoPair: {
        const uint8_t* data;
        size_t length;
        if (!r.ValueBytes(e, 2, data, length)) break;
        auto* iso = static_cast<int32_t*>(m);
        for (uint32_t i = 0; i < 2 && i < e.count; ++i)
            iso[i] = Load16(data + 2 * i, r.Order());
        break;
    }
    case Kind::GpsVersion: {
        const uint8_t* data;
        size_t length;
        if (!r.ValueBytes(e, 1, data, length) || e.count > 64) break;
        std::string text;
        for (size_t i = 0; i < length; ++i) text += (i ? "." : "") + std::to_string(data[i]);
        *static_cast<std::string*>(m) = text;
        break;
    }
    case Kind::GpsAltitudeRef: {
        int32_t v = 0;
        ReadInteger(r, e, v);
        *static_cast<std::string*>(m) = std::to_string(v);
        break;
    }
    }
}

void ReadUserComment(const TiffReader& r, const Entry& e, TExifTags& tags)
{
    const uint8_t* data;
    size_t length;
    if (!r.ValueBytes(e, 1, data, length)) return;
    if (length < 9) {
        tags.ExifUserCommentCode = kUnicodeCode;
        tags.ExifUserComment.clear();
        return;
    }
    tags.ExifUserCommentCode.assign(reinterpret_cast<const char*>(data), 8);
    if (tags.ExifUserCommentCode == kUnicodeCode) {
        std::vector<uint8_t> padded(data + 8, data + length);
        padded.push_back(0);
        tags.ExifUserComment = Utf16LittleEndian(padded.data(), (length - 8 + 1) / 2);
    } else {
        const void* zero = std::memchr(data + 8, 0, length - 8);
        const size_t n = zero ? static_cast<const uint8_t*>(zero) - (data + 8) : length - 8;
        tags.ExifUserComment = WidenText(std::string(reinterpret_cast<const char*>(data + 8), n));
    }
}

// The JPEG stream of IFD1 decoded into the thumbnail buffer; false when there is none or it fails.
bool DecodeThumbnail(const TiffReader& r, uint32_t ifd0, const IExifThumbnailCodec& codec, TImageBuffer& thumbnail)
{
    const uint32_t ifd1 = r.NextIfd(ifd0);
    if (ifd1 == 0) return false;
    const std::vector<Entry> entries = r.ReadIfd(ifd1);
    int32_t compression = 6;
    if (const Entry* c = FindEntry(entries, 259)) ReadInteger(r, *c, compression);
    if (compression == 1) return false;  // uncompressed strips need a general TIFF reader
    uint32_t start = 0;
    if (const Entry* j = FindEntry(entries, 513)) start = r.FieldU32(*j);
    if (start == 0)
        if (const Entry* s = FindEntry(entries, 273)) {
            const uint8_t* data;
            size_t length;
            if (r.ValueBytes(*s, s->type == tShort ? 2 : 4, data, length) && s->count > 0)
                start = s->type == tShort ? Load16(data, r.Order()) : Load32(data, r.Order());
        }
    if (start == 0 || start >= r.Size()) return false;
    TMemoryStream rest(std::vector<uint8_t>(r.Data() + start, r.Data() + r.Size()));
    const int32_t length = MeasureJpegStream(rest);
    if (length <= 0 || static_cast<uint64_t>(start) + static_cast<uint64_t>(length) > r.Size()) return false;
    return codec.Decode(r.Data() + start, static_cast<size_t>(length), thumbnail);
}

// --- building ---------------------------------------------------------------------------------

uint32_t TypeSize(uint16_t type) { return TTagsHandler::TypeSize(type); }

// Writes a TIFF structure in one byte order: values at even positions as they come, then IFDs.
class BlockWriter {
public:
    explicit BlockWriter(ByteOrder order) : order(order) { bytes.assign(8, 0); }

    const ByteOrder order;
    std::vector<uint8_t> bytes;

    uint32_t Position() const { return static_cast<uint32_t>(bytes.size()); }
    void AlignEven()
    {
        if (bytes.size() % 2) bytes.push_back(0);
    }
    uint32_t PutData(const void* data, size_t size)
    {
        AlignEven();
        const uint32_t at = Position();
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return at;
    }
    uint32_t WriteIfd(std::vector<Entry> entries)
    {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        AlignEven();
        const uint32_t at = Position();
        bytes.resize(bytes.size() + 2 + 12 * entries.size() + 4, 0);
        Store16(bytes.data() + at, static_cast<uint16_t>(entries.size()), order);
        for (size_t i = 0; i < entries.size(); ++i) {
            uint8_t* e = bytes.data() + at + 2 + 12 * i;
            Store16(e, entries[i].tag, order);
            Store16(e + 2, entries[i].type, order);
            Store32(e + 4, entries[i].count, order);
            std::memcpy(e + 8, entries[i].field, 4);
        }
        return at;
    }
    // Sets the next-IFD link of the IFD at `ifd`.
    void Link(uint32_t ifd, uint32_t next)
    {
        const size_t link = ifd + 2 + 12 * static_cast<size_t>(Load16(bytes.data() + ifd, order));
        Store32(bytes.data() + link, next, order);
    }

    Entry Short(uint16_t tag, uint32_t v) const
    {
        Entry e{tag, tShort, 1, {}};
        Store16(e.field, static_cast<uint16_t>(v), order);
        return e;
    }
    Entry Long(uint16_t tag, uint32_t v) const
    {
        Entry e{tag, tLong, 1, {}};
        Store32(e.field, v, order);
        return e;
    }
    // A value in its entry when it fits, else at the next even position.
    Entry Put(uint16_t tag, uint16_t type, uint32_t count, const void* data, size_t size)
    {
        Entry e{tag, type, count, {}};
        if (size <= 4) {
            if (size) std::memcpy(e.field, data, size);
        } else {
            Store32(e.field, PutData(data, size), order);
        }
        return e;
    }
    // An entry of the parsed block, its value as it was (the block keeps the source's order).
    Entry Copy(const TExifEntry& source) { return Put(source.tag, source.type, source.count, source.value.data(), source.value.size()); }
    Entry Rationals(uint16_t tag, const double* values, int n, bool isSigned)
    {
        std::vector<uint8_t> data(8 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TRational r = RationalFromDouble(values[i]);
            Store32(data.data() + 8 * i, static_cast<uint32_t>(r.numerator), order);
            Store32(data.data() + 8 * i + 4, static_cast<uint32_t>(r.denominator), order);
        }
        return Put(tag, isSigned ? tSRational : tRational, static_cast<uint32_t>(n), data.data(), data.size());
    }
};

// Text with its terminating zero, as the standard counts it.
Entry AsciiEntry(BlockWriter& w, uint16_t tag, std::string text)
{
    while (!text.empty() && text.back() == '\0') text.pop_back();
    text.push_back('\0');
    return w.Put(tag, tAscii, static_cast<uint32_t>(text.size()), text.data(), text.size());
}

bool ShouldWrite(const TagDef& d, TExifTags& tags)
{
    void* m = d.member(tags);
    switch (d.when) {
    case When::Always: return true;
    case When::NotEmpty:
        if (d.kind == Kind::Wide) return !static_cast<std::u16string*>(m)->empty();
        return !static_cast<std::string*>(m)->empty();
    case When::Differs:
        if (d.kind == Kind::Real) return *static_cast<double*>(m) != d.absent;
        return *static_cast<int32_t*>(m) != static_cast<int32_t>(d.absent);
    case When::NeitherMinus1NorZero: return *static_cast<int32_t*>(m) != -1 && *static_cast<int32_t*>(m) != 0;
    case When::ZeroOrMore: return *static_cast<int32_t*>(m) >= 0;
    case When::AnyElement:
        for (int i = 0; i < d.elements; ++i)
            if (static_cast<double*>(m)[i] != -1) return true;
        return false;
    }
    return false;
}

// Whether a member holds the same value in two records.
bool SameMember(const TagDef& d, TExifTags& a, TExifTags& b)
{
    const void* x = d.member(a);
    const void* y = d.member(b);
    switch (d.kind) {
    case Kind::Wide: return *static_cast<const std::u16string*>(x) == *static_cast<const std::u16string*>(y);
    case Kind::Integer:
    case Kind::ByteCode: return *static_cast<const int32_t*>(x) == *static_cast<const int32_t*>(y);
    case Kind::IsoPair:
        return std::equal(static_cast<const int32_t*>(x), static_cast<const int32_t*>(x) + 2, static_cast<const int32_t*>(y));
    case Kind::Real:
    case Kind::Reals:
        return std::equal(static_cast<const double*>(x), static_cast<const double*>(x) + d.elements, static_cast<const double*>(y));
    default: return *static_cast<const std::string*>(x) == *static_cast<const std::string*>(y);
    }
}

// A reader over one stored entry alone, so it can be read back with the parse's own rules.
struct StoredEntry {
    StoredEntry(const TExifEntry& source, ByteOrder order)
    {
        bytes = {order == ByteOrder::Little ? uint8_t('I') : uint8_t('M'), order == ByteOrder::Little ? uint8_t('I') : uint8_t('M'), 0, 0, 0, 0, 0, 0};
        Store16(bytes.data() + 2, 42, order);
        Store32(bytes.data() + 4, 8, order);
        entry = {source.tag, source.type, source.count, {}};
        if (source.value.size() <= 4) {
            if (!source.value.empty()) std::memcpy(entry.field, source.value.data(), source.value.size());
        } else {
            Store32(entry.field, 8, order);
            bytes.insert(bytes.end(), source.value.begin(), source.value.end());
        }
        reader.emplace(bytes.data(), bytes.size());
        uint32_t ifd0;
        reader->Header(ifd0);
    }
    std::vector<uint8_t> bytes;
    Entry entry;
    std::optional<TiffReader> reader;
};

// Whether the member still reads as the source's entry: then the entry is written as it was.
bool SameAsSource(const TExifEntry& source, ByteOrder order, const TagDef& d, TExifTags& tags)
{
    const StoredEntry stored(source, order);
    TExifTags read;
    ReadTag(*stored.reader, stored.entry, d, read);
    return SameMember(d, read, tags);
}

// The value a member has when its tag is missing from a parsed block.
TExifTags& Missing(const TExifSourceIfds& source)
{
    static thread_local TExifTags missing;
    missing.ExifGpsAltitudeRef = source.hasGps ? "0" : "";
    return missing;
}

Entry Encode(BlockWriter& w, const TagDef& d, TExifTags& tags)
{
    void* m = d.member(tags);
    switch (d.kind) {
    case Kind::Text: return AsciiEntry(w, d.tag, *static_cast<std::string*>(m));
    case Kind::Raw: {
        const std::string& raw = *static_cast<std::string*>(m);
        if (d.tag == 36864 || d.tag == 40960)  // ExifVersion, FlashpixVersion: four undefined bytes
            return w.Put(d.tag, tUndefined, static_cast<uint32_t>(raw.size()), raw.data(), raw.size());
        return AsciiEntry(w, d.tag, raw);
    }
    case Kind::Integer: return w.Short(d.tag, static_cast<uint32_t>(*static_cast<int32_t*>(m)));
    case Kind::ByteCode: {
        const uint8_t b = static_cast<uint8_t>(*static_cast<int32_t*>(m));
        return w.Put(d.tag, tUndefined, 1, &b, 1);
    }
    case Kind::Real: return w.Rationals(d.tag, static_cast<double*>(m), 1, d.isSigned);
    case Kind::Reals: return w.Rationals(d.tag, static_cast<double*>(m), d.elements, false);
    case Kind::IsoPair: {
        const auto* iso = static_cast<int32_t*>(m);
        uint8_t field[4] = {};
        Store16(field, static_cast<uint16_t>(iso[0]), w.order);
        Store16(field + 2, static_cast<uint16_t>(iso[1]), w.order);
        return w.Put(d.tag, tShort, iso[1] != 0 ? 2 : 1, field, iso[1] != 0 ? 4 : 2);
    }
    case Kind::Wide: {
        std::vector<uint8_t> data;
        for (char16_t c : *static_cast<std::u16string*>(m)) data.insert(data.end(), {uint8_t(c), uint8_t(c >> 8)});
        data.insert(data.end(), {0, 0});
        return w.Put(d.tag, tByte, static_cast<uint32_t>(data.size()), data.data(), data.size());
    }
    case Kind::GpsVersion: {
        std::vector<uint8_t> data;
        const std::string& text = *static_cast<std::string*>(m);
        size_t start = 0;
        while (start <= text.size()) {
            size_t dot = text.find('.', start);
            if (dot == std::string::npos) dot = text.size();
            data.push_back(static_cast<uint8_t>(std::atoi(text.substr(start, dot - start).c_str())));
            start = dot + 1;
        }
        return w.Put(d.tag, tByte, static_cast<uint32_t>(data.size()), data.data(), data.size());
    }
    case Kind::GpsAltitudeRef: {
        const uint8_t b = static_cast<uint8_t>(std::atoi(static_cast<std::string*>(m)->c_str()));
        return w.Put(d.tag, tByte, 1, &b, 1);
    }
    }
    return {};
}

const TExifEntry* FindSource(const std::vector<TExifEntry>& entries, uint16_t tag)
{
    for (const TExifEntry& e : entries)
        if (e.tag == tag) return &e;
    return nullptr;
}

// Entries that point at other IFDs or at data outside the IFD structure: rebuilt, or left out.
bool PointsElsewhere(uint16_t tag)
{
    switch (tag) {
    case 273: case 279: case 288: case 289: case 324: case 325: case 330: case 513: case 514:
    case 34665: case 34853: case 40965: return true;
    default: return false;
    }
}

// One IFD of the table groups: the source's entries as they were, the members the program changed
// (or set where the source had none) encoded with their standard types.
void AddGroup(BlockWriter& w, std::vector<Entry>& out, Group group, const std::vector<TExifEntry>& source,
              TExifTags& tags, const std::vector<uint16_t>& handled)
{
    const ByteOrder order = tags.ExifSourceIfds.order;
    std::vector<uint16_t> done = handled;
    for (const TagDef& d : kTags) {
        if (d.group != group) continue;
        done.push_back(d.tag);
        const TExifEntry* had = FindSource(source, d.tag);
        if (had && SameAsSource(*had, order, d, tags)) out.push_back(w.Copy(*had));
        else if (ShouldWrite(d, tags) && (had || !SameMember(d, tags, Missing(tags.ExifSourceIfds))))
            out.push_back(Encode(w, d, tags));
    }
    // Every other entry, and second entries of a tag, as the source had them.
    std::vector<uint16_t> seen;
    for (const TExifEntry& e : source) {
        const bool member = std::count(done.begin(), done.end(), e.tag) > 0;
        const bool again = std::count(seen.begin(), seen.end(), e.tag) > 0;
        seen.push_back(e.tag);
        if (PointsElsewhere(e.tag) || (member && !again)) continue;
        out.push_back(w.Copy(e));
    }
}

void AddUserComment(BlockWriter& w, std::vector<Entry>& out, TExifTags& tags)
{
    if (const TExifEntry* had = FindSource(tags.ExifSourceIfds.exif, 37510)) {
        const StoredEntry stored(*had, tags.ExifSourceIfds.order);
        TExifTags read;
        ReadUserComment(*stored.reader, stored.entry, read);
        if (read.ExifUserCommentCode == tags.ExifUserCommentCode && read.ExifUserComment == tags.ExifUserComment) {
            out.push_back(w.Copy(*had));
            return;
        }
    }
    if (tags.ExifUserComment.empty()) return;
    std::string code = tags.ExifUserCommentCode.empty() ? kUnicodeCode : tags.ExifUserCommentCode;
    if (code.size() != 8) return;
    std::vector<uint8_t> data(code.begin(), code.end());
    if (code == kUnicodeCode) {
        for (char16_t c : tags.ExifUserComment) data.insert(data.end(), {uint8_t(c), uint8_t(c >> 8)});
        data.insert(data.end(), {0, 0});
    } else {
        const std::string text = NarrowText(tags.ExifUserComment);
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
    }
    out.push_back(w.Put(37510, tUndefined, static_cast<uint32_t>(data.size()), data.data(), data.size()));
}

// The maker note at a position of the same parity as in the source, so that what it holds at even
// positions stays at even positions; what it points to outside itself keeps its distance.
void AddMakerNote(BlockWriter& w, std::vector<Entry>& out, const TTagsHandler& note)
{
    if (note.Empty()) return;
    w.AlignEven();
    if ((w.Position() + note.Lead() + note.SourcePosition()) & 1) w.bytes.push_back(0);
    const uint32_t at = w.Position() + note.Lead();
    const std::vector<uint8_t> bytes = note.BytesAt(at);
    w.bytes.insert(w.bytes.end(), bytes.begin(), bytes.end());
    Entry e{37500, tUndefined, note.Size(), {}};
    Store32(e.field, at, w.order);
    out.push_back(e);
}

// A checksum of the picture, so a build can tell the parsed thumbnail from a changed one.
uint64_t PictureChecksum(TImageBuffer* image)
{
    if (!image || image->IsEmpty()) return 0;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<uint64_t>(image->Width()));
    mix(static_cast<uint64_t>(image->Height()));
    mix(static_cast<uint64_t>(image->PixelFormat()));
    const int bpp = BytesPerPixelOf(image->PixelFormat());
    const size_t rowBytes = bpp > 0 ? static_cast<size_t>(bpp) * image->Width() : static_cast<size_t>(image->RowLength());
    for (int32_t y = 0; y < image->Height(); ++y) {
        const uint8_t* row = image->Row(y);
        for (size_t i = 0; i < rowBytes; ++i) mix(row[i]);
    }
    return h | 1;  // 0 stands for no picture
}

// The turn that undoes ApplyExifOrientation's: the thumbnail is stored as the main image is.
int StoredOrientation(int orientation)
{
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

bool IsThumbnailStructure(uint16_t tag)
{
    switch (tag) {
    case 254: case 256: case 257: case 258: case 259: case 262: case 273: case 277: case 278: case 279:
    case 282: case 283: case 284: case 296: case 513: case 514: case 530: return true;
    default: return false;
    }
}

// IFD1 as the source had it, with its data moved along.
bool AddSourceThumbnail(BlockWriter& w, uint32_t ifd0, const TExifSourceIfds& source)
{
    std::vector<uint32_t> at;
    for (const auto& chunk : source.thumbnailChunks) at.push_back(w.PutData(chunk.data(), chunk.size()));
    std::vector<Entry> entries;
    for (const TExifEntry& e : source.ifd1) {
        if ((e.tag == 513 || e.tag == 273) && !at.empty()) {
            if (e.tag == 513) entries.push_back(w.Long(513, at[0]));
            else {
                std::vector<uint8_t> offsets(4 * at.size());
                for (size_t i = 0; i < at.size(); ++i) Store32(offsets.data() + 4 * i, at[i], w.order);
                entries.push_back(w.Put(273, tLong, static_cast<uint32_t>(at.size()), offsets.data(), offsets.size()));
            }
            continue;
        }
        entries.push_back(w.Copy(e));
    }
    if (entries.empty()) return false;
    w.Link(ifd0, w.WriteIfd(entries));
    return true;
}

// A new JPEG thumbnail with the entries the standard asks of IFD1, and the source's other entries.
void AddNewThumbnail(BlockWriter& w, uint32_t ifd0, TImageBuffer& upright, int orientation, const TExifSourceIfds& source,
                     const IExifThumbnailCodec& codec)
{
    TImageBuffer stored;
    stored.Assign(upright);
    ApplyExifOrientation(stored, StoredOrientation(orientation));
    std::vector<uint8_t> jpeg;
    if (!codec.Encode(stored, jpeg)) return;
    std::vector<Entry> entries;
    for (const TExifEntry& e : source.ifd1)
        if (!IsThumbnailStructure(e.tag)) entries.push_back(w.Copy(e));
    static const double kDpi = 72;
    for (uint16_t tag : {282, 283, 296}) {
        if (const TExifEntry* had = FindSource(source.ifd1, tag)) entries.push_back(w.Copy(*had));
        else entries.push_back(tag == 296 ? w.Short(296, 2) : w.Rationals(tag, &kDpi, 1, false));
    }
    entries.push_back(w.Short(259, 6));
    entries.push_back(w.Long(513, w.PutData(jpeg.data(), jpeg.size())));
    entries.push_back(w.Long(514, static_cast<uint32_t>(jpeg.size())));
    w.Link(ifd0, w.WriteIfd(entries));
}

void AddThumbnail(BlockWriter& w, uint32_t ifd0, TIOParams& params, const IExifThumbnailCodec& codec)
{
    const TExifSourceIfds& source = params.ExifSourceIfds;
    TImageBuffer* thumbnail = params.ExifThumbnail.get();
    const bool unchanged = source.hasIfd1 && params.TiffOrientation == source.orientation &&
                           PictureChecksum(thumbnail) == source.thumbnailChecksum;
    if (unchanged && AddSourceThumbnail(w, ifd0, source)) return;
    if (thumbnail && !thumbnail->IsEmpty()) AddNewThumbnail(w, ifd0, *thumbnail, params.TiffOrientation, source, codec);
}

}  // namespace

std::vector<uint16_t> TExifTags::ExifPresentTags() const
{
    std::vector<uint16_t> tags;
    TExifTags& self = const_cast<TExifTags&>(*this);
    for (const TagDef& d : kTags)
        if (d.when == When::Differs && ShouldWrite(d, self)) tags.push_back(d.tag);
    return tags;
}

void TExifTags::ResetExifTags() { *this = TExifTags{}; }

TRational RationalFromDouble(double x)
{
    const int32_t sign = x < 0 ? -1 : 1;
    const double a = std::fabs(x);
    auto clamp32 = [](double v) {
        return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
    };
    if (a == std::floor(a)) return {sign * clamp32(a), 1};
    if (a < 1e-19) return {sign, 999999999};
    if (a > 1e19) return {sign * 999999999, 1};
    double z = a;
    int64_t previous = 0, denominator = 1, numerator = static_cast<int64_t>(a + 0.5);
    for (int step = 0; step < 64; ++step) {
        z = 1.0 / (z - std::trunc(z));
        const int64_t d = denominator;
        const double next = static_cast<double>(denominator) * std::trunc(z) + static_cast<double>(previous);
        if (!(next <= 2147483647.0)) break;  // the next convergent no longer fits: keep this one
        denominator = static_cast<int64_t>(next);
        previous = d;
        numerator = static_cast<int64_t>(std::trunc(a * static_cast<double>(denominator) + 0.5));
        if (std::fabs(a - static_cast<double>(numerator) / static_cast<double>(denominator)) < 5e-9 || z == std::floor(z))
            break;
    }
    return {sign * clamp32(static_cast<double>(numerator)), static_cast<int32_t>(denominator)};
}

int32_t MeasureJpegStream(TStream& stream)
{
    const int64_t start = stream.Position();
    TBufferedReadStream in(stream, 8192);
    auto byte = [&](int& v) {
        uint8_t b;
        if (in.Read(&b, 1) != 1) return false;
        v = b;
        return true;
    };
    for (;;) {
        int b, m;
        if (!byte(b)) break;
        if (b != 0xFF) continue;
        if (!byte(m)) break;
        if (m == 0xD9) break;
        if ((m >= 0xC0 && m <= 0xCF) || (m >= 0xDA && m <= 0xFE)) {
            int hi, lo;
            if (!byte(hi) || !byte(lo)) break;
            const int L = hi << 8 | lo;
            if (L > 2) in.SetPosition(in.Position() + (L - 2));
            if (in.Position() > stream.Size()) break;
        }
    }
    const int64_t end = std::min(in.Position(), stream.Size());
    stream.SetPosition(start);
    return static_cast<int32_t>(std::min<int64_t>(end - start, std::numeric_limits<int32_t>::max()));
}

namespace {

// The entries of one IFD with their values' bytes. Entries whose value lies outside the block, or
// past the budget of what one block may make the parse keep, are left out of both lists, so the
// members are read from exactly the entries a build can write back.
std::vector<TExifEntry> StoreIfd(const TiffReader& r, std::vector<Entry>& entries, size_t& budget)
{
    std::vector<TExifEntry> stored;
    std::vector<Entry> readable;
    for (const Entry& e : entries) {
        const uint8_t* data;
        size_t length;
        if (!r.ValueBytes(e, TypeSize(e.type), data, length) || length > budget) continue;
        budget -= length;
        readable.push_back(e);
        stored.push_back({e.tag, e.type, e.count, std::vector<uint8_t>(data, data + length)});
    }
    entries = std::move(readable);
    return stored;
}

// The bytes IFD1's image is made of: the JPEG stream of tag 513, else the strips of tag 273.
std::vector<std::vector<uint8_t>> ThumbnailChunks(const TiffReader& r, const std::vector<Entry>& ifd1)
{
    const ByteView block(r.Data(), r.Size());
    std::vector<std::vector<uint8_t>> chunks;
    auto numbers = [&](const Entry& e, std::vector<uint32_t>& out) {
        const uint8_t* data;
        size_t length;
        if ((e.type != tShort && e.type != tLong) || e.count > 4096 || !r.ValueBytes(e, TypeSize(e.type), data, length))
            return false;
        for (uint32_t i = 0; i < e.count; ++i)
            out.push_back(e.type == tShort ? Load16(data + 2 * i, r.Order()) : Load32(data + 4 * i, r.Order()));
        return true;
    };
    const Entry* jpeg = FindEntry(ifd1, 513);
    const Entry* length = FindEntry(ifd1, 514);
    if (jpeg && length) {
        const uint32_t at = r.FieldU32(*jpeg);
        if (at >= 8 && at < r.Size()) {
            const size_t n = std::min<size_t>(r.FieldU32(*length), r.Size() - at);
            chunks.emplace_back(r.Data() + at, r.Data() + at + n);
        }
        return chunks;
    }
    const Entry* strips = FindEntry(ifd1, 273);
    const Entry* counts = FindEntry(ifd1, 279);
    std::vector<uint32_t> offsets, sizes;
    if (!strips || !counts || !numbers(*strips, offsets) || !numbers(*counts, sizes) || offsets.size() != sizes.size())
        return chunks;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] < 8 || !block.Has(offsets[i], sizes[i])) return {};
        chunks.emplace_back(r.Data() + offsets[i], r.Data() + offsets[i] + sizes[i]);
    }
    return chunks;
}

}  // namespace

bool ParseExifBlock(const uint8_t* payload, size_t size, TIOParams& params, const IExifThumbnailCodec& thumbnails)
{
    if (!IsExifBlock(payload, size)) return false;
    TExifTags tags;
    int32_t orientation = 0, unit = 0;
    double xres = 0, yres = 0;
    TiffReader r(size > 6 ? payload + 6 : payload, size > 6 ? size - 6 : 0);

    uint32_t ifd0 = 0;
    std::vector<Entry> main;
    if (r.Header(ifd0)) main = r.ReadIfd(ifd0);
    if (!main.empty()) {
        int32_t v = 1;
        if (const Entry* e = FindEntry(main, 274)) ReadInteger(r, *e, v);
        orientation = v;
        unit = 2;
        if (const Entry* e = FindEntry(main, 296)) ReadInteger(r, *e, unit);
        const double factor = unit == 3 ? 2.54 : 1.0;
        xres = DefaultHorizontalDpi;
        yres = DefaultVerticalDpi;
        if (const Entry* e = FindEntry(main, 282)) ReadRational(r, *e, 0, xres);
        if (const Entry* e = FindEntry(main, 283)) ReadRational(r, *e, 0, yres);
        xres *= factor;
        yres *= factor;

        std::vector<Entry> exif, gps, interop, ifd1;
        if (const Entry* e = FindEntry(main, 34665)) exif = r.ReadIfd(r.FieldU32(*e));
        if (const Entry* e = FindEntry(main, 34853)) gps = r.ReadIfd(r.FieldU32(*e));
        if (const Entry* e = FindEntry(exif, 40965)) interop = r.ReadIfd(r.FieldU32(*e));
        if (const uint32_t next = r.NextIfd(ifd0)) ifd1 = r.ReadIfd(next);
        TExifSourceIfds& source = tags.ExifSourceIfds;
        size_t budget = kMaxKeptBytes;
        source.present = true;
        source.order = r.Order();
        source.hasExif = !exif.empty();
        source.hasGps = !gps.empty();
        source.hasInterop = !interop.empty();
        source.hasIfd1 = !ifd1.empty();
        source.thumbnailChunks = ThumbnailChunks(r, ifd1);
        source.ifd0 = StoreIfd(r, main, budget);
        source.exif = StoreIfd(r, exif, budget);
        source.gps = StoreIfd(r, gps, budget);
        source.interop = StoreIfd(r, interop, budget);
        source.ifd1 = StoreIfd(r, ifd1, budget);
        for (const TagDef& d : kTags) {
            const std::vector<Entry>& ifd = d.group == Group::Ifd0 ? main : (d.group == Group::Exif ? exif : gps);
            if (const Entry* e = FindEntry(ifd, d.tag)) ReadTag(r, *e, d, tags);
        }
        if (!gps.empty() && !FindEntry(gps, 5)) tags.ExifGpsAltitudeRef = "0";
        if (const Entry* e = FindEntry(exif, 37510)) ReadUserComment(r, *e, tags);
        if (const Entry* e = FindEntry(exif, 37500); e && e->count > 4)
            tags.ExifMakerNote.ParseMakerNote(ByteView(r.Data(), r.Size()), r.FieldU32(*e), e->count, r.Order());

        tags.ExifSourceIfds.orientation = orientation;
    }

    params.SetOrientation(orientation);
    params.SetExifXResolution(xres);
    params.SetExifYResolution(yres);
    params.ExifResolutionUnit = unit;
    static_cast<TExifTags&>(params) = tags;
    params.HasExifData = true;

    if (!params.ExifThumbnail) params.ExifThumbnail = std::make_unique<TImageBuffer>();
    params.ExifThumbnail->FreeImage(true);
    if (main.empty() || !DecodeThumbnail(r, ifd0, thumbnails, *params.ExifThumbnail)) params.ExifThumbnail->FreeImage(true);
    ApplyExifOrientation(*params.ExifThumbnail, params.TiffOrientation);
    params.ExifSourceIfds.thumbnailChecksum = PictureChecksum(params.ExifThumbnail.get());
    return true;
}

std::vector<uint8_t> BuildExifBlock(TIOParams& params, const IExifThumbnailCodec& thumbnails,
                                    const TExifBuildOptions& options)
{
    TExifTags& tags = params;
    const TExifSourceIfds& source = tags.ExifSourceIfds;
    BlockWriter w(source.present ? source.order : ByteOrder::Little);

    // IFD0: the resolution and orientation follow the image's own members.
    std::vector<Entry> ifd0;
    const TExifEntry* hadUnit = FindSource(source.ifd0, 296);
    int32_t unit = 2;
    if (hadUnit) {
        const StoredEntry stored(*hadUnit, source.order);
        ReadInteger(*stored.reader, stored.entry, unit);
    }
    bool resolutionAsItWas = unit == 2;
    for (const auto& [tag, value] : {std::pair<uint16_t, double*>{282, &params.ExifXResolution}, {283, &params.ExifYResolution}}) {
        const TExifEntry* had = FindSource(source.ifd0, tag);
        double read = 0;
        if (had) {
            const StoredEntry stored(*had, source.order);
            ReadRational(*stored.reader, stored.entry, 0, read);
        }
        if (had && unit == 2 && read == *value) {
            ifd0.push_back(w.Copy(*had));
            continue;
        }
        resolutionAsItWas = false;
        if (*value != 0) ifd0.push_back(w.Rationals(tag, value, 1, false));
    }
    if (hadUnit && resolutionAsItWas) ifd0.push_back(w.Copy(*hadUnit));
    else ifd0.push_back(w.Short(296, 2));
    const TExifEntry* hadOrientation = FindSource(source.ifd0, 274);
    int32_t orientation = 0;
    if (hadOrientation) {
        const StoredEntry stored(*hadOrientation, source.order);
        ReadInteger(*stored.reader, stored.entry, orientation);
    }
    if (hadOrientation && orientation == params.TiffOrientation) ifd0.push_back(w.Copy(*hadOrientation));
    else if (params.TiffOrientation > 0 && (hadOrientation || params.TiffOrientation != 1))
        ifd0.push_back(w.Short(274, static_cast<uint32_t>(params.TiffOrientation)));
    AddGroup(w, ifd0, Group::Ifd0, source.ifd0, tags, {274, 282, 283, 296});

    // The maker note and the comment first: a second entry of their tags, which the source may
    // hold, stays second.
    std::vector<Entry> exif;
    if (options.makerNote) AddMakerNote(w, exif, tags.ExifMakerNote);
    AddUserComment(w, exif, tags);
    AddGroup(w, exif, Group::Exif, source.exif, tags, {37500, 37510});
    uint8_t position[4];
    if (source.hasInterop && !source.interop.empty()) {
        std::vector<Entry> interop;
        for (const TExifEntry& e : source.interop)
            if (!PointsElsewhere(e.tag)) interop.push_back(w.Copy(e));
        exif.push_back(w.Long(40965, w.WriteIfd(interop)));
    }
    if (!exif.empty() || source.hasExif || !source.present) {
        const uint32_t exifAt = w.WriteIfd(exif);
        Store32(position, exifAt, w.order);
        w.bytes.insert(w.bytes.end(), position, position + 4);
        ifd0.push_back(w.Long(34665, exifAt));
    }

    std::vector<Entry> gps;
    AddGroup(w, gps, Group::Gps, source.gps, tags, {});
    if (!gps.empty()) {
        const uint32_t gpsAt = w.WriteIfd(gps);
        Store32(position, gpsAt, w.order);
        w.bytes.insert(w.bytes.end(), position, position + 4);
        ifd0.push_back(w.Long(34853, gpsAt));
    }

    const uint32_t ifd0At = w.WriteIfd(ifd0);
    w.bytes[0] = w.bytes[1] = w.order == ByteOrder::Little ? 'I' : 'M';
    Store16(w.bytes.data() + 2, 42, w.order);
    Store32(w.bytes.data() + 4, ifd0At, w.order);
    if (options.thumbnail) AddThumbnail(w, ifd0At, params, thumbnails);

    static const uint8_t kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<uint8_t> block(sizeof(kHeader) + w.bytes.size());
    std::memcpy(block.data(), kHeader, sizeof(kHeader));
    std::memcpy(block.data() + sizeof(kHeader), w.bytes.data(), w.bytes.size());
    return block;
}

}  // namespace velorin
