#include "imageio/metadata/ExifValueReader.h"

#include <cstring>
#include <string>
#include <vector>

#include "imageio/metadata/ExifText.h"

namespace velorin {

namespace {

constexpr uint32_t kMaxTextCount = 1048575;

// Only a value that its type puts in the entry: the field of a longer one is its position, which
// the entry kept for writing back does not hold.
bool ReadInEntry(const TIfdEntry& e, std::string& out)
{
    if (e.count < 1 || e.count > 4 || e.Length() > 4) return false;
    out.assign(reinterpret_cast<const char*>(e.field), e.count);
    return true;
}

// The value's bytes where the entry's type puts them (in the entry only when they fit there, as a
// kept entry has them too), up to the first zero byte wherever they stand.
bool ReadText(const TIfdReader& r, const TIfdEntry& e, std::string& out)
{
    if (e.count > kMaxTextCount) return false;
    ByteView value;
    if (!r.Value(e, value)) return false;
    const void* zero = std::memchr(value.Data(), 0, value.Size());
    const size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - value.Data()) : value.Size();
    out.assign(reinterpret_cast<const char*>(value.Data()), length);
    return true;
}

// The kinds of tag, one reader each.
void Read(const TExifText& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags) { ReadText(r, e, k.Of(tags)); }
void Read(const TExifInEntry& k, const TIfdReader&, const TIfdEntry& e, TExifTags& tags) { ReadInEntry(e, k.Of(tags)); }
void Read(const TExifVersion& k, const TIfdReader&, const TIfdEntry& e, TExifTags& tags) { ReadInEntry(e, k.Of(tags)); }

void Read(const TExifWide& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags)
{
    if (e.count <= 4) {
        k.Of(tags).assign(1, static_cast<char16_t>(Load16(e.field, ByteOrder::Little)));
        return;
    }
    ByteView value;
    if (e.count > kMaxTextCount || !r.Value(e, 1, value)) return;
    k.Of(tags) = Utf16LittleEndian(value.Data(), (e.count - 2) / 2);
}

void Read(const TExifShort& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags) { ReadExifInteger(r, e, k.Of(tags)); }
void Read(const TExifByteCode& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags) { ReadExifInteger(r, e, k.Of(tags)); }
void Read(const TExifReal& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags) { ReadExifRational(r, e, 0, k.Of(tags)); }

template <size_t N>
void Read(const TExifReals<N>& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags)
{
    for (uint32_t i = 0; i < N; ++i) ReadExifRational(r, e, i, k.Of(tags)[i]);
}

void Read(const TExifIsoSpeeds& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags)
{
    ByteView value;
    if (!r.Value(e, 2, value)) return;
    for (uint32_t i = 0; i < 2 && i < e.count; ++i) k.Of(tags)[i] = Load16(value.Data() + 2 * i, r.Order());
}

void Read(const TExifGpsVersion& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags)
{
    ByteView value;
    if (!r.Value(e, 1, value) || e.count > 64) return;
    std::string text;
    for (size_t i = 0; i < value.Size(); ++i) {
        if (i) text += '.';
        text += std::to_string(value.Data()[i]);
    }
    k.Of(tags) = text;
}

void Read(const TExifGpsAltitudeRef& k, const TIfdReader& r, const TIfdEntry& e, TExifTags& tags)
{
    int32_t v = 0;
    ReadExifInteger(r, e, v);
    k.Of(tags) = std::to_string(v);
}

}  // namespace

bool ReadExifInteger(const TIfdReader& r, const TIfdEntry& e, int32_t& out)
{
    // The first number where the entry's type puts it: the field of a value too long for it is its
    // position, which a copy of the entry written elsewhere does not keep.
    const uint8_t* p = e.field;
    ByteView value;
    if (e.Length() > 4) {
        if (!r.Value(e, value) || value.Size() < 4) return false;
        p = value.Data();
    }
    if (e.type == ttByte || (e.type == ttUndefined && e.count == 1)) out = p[0];
    else if (e.type == ttShort) out = Load16(p, r.Order());
    else out = static_cast<int32_t>(Load32(p, r.Order()));
    return true;
}

bool ReadExifRational(const TIfdReader& r, const TIfdEntry& e, uint32_t index, double& out)
{
    uint32_t numerator, denominator;
    if (!r.Rational(e, index, numerator, denominator)) return false;
    const int32_t num = static_cast<int32_t>(numerator);
    int32_t den = static_cast<int32_t>(denominator);
    if (den == 0) den = 1;
    out = static_cast<double>(num) / den;
    return true;
}

void ReadExifTag(const TIfdReader& r, const TIfdEntry& e, const TExifTagDef& def, TExifTags& tags)
{
    std::visit([&](const auto& k) { Read(k, r, e, tags); }, def.kind);
}

void ReadUserComment(const TIfdReader& r, const TIfdEntry& e, TExifTags& tags)
{
    ByteView value;
    if (!r.Value(e, 1, value)) return;
    const uint8_t* data = value.Data();
    const size_t length = value.Size();
    if (length < 9) {
        tags.ExifUserCommentCode = kUnicodeCommentCode;
        tags.ExifUserComment.clear();
        return;
    }
    tags.ExifUserCommentCode.assign(reinterpret_cast<const char*>(data), 8);
    if (tags.ExifUserCommentCode == kUnicodeCommentCode) {
        std::vector<uint8_t> padded(data + 8, data + length);
        padded.push_back(0);
        tags.ExifUserComment = Utf16LittleEndian(padded.data(), (length - 8 + 1) / 2);
    } else {
        const void* zero = std::memchr(data + 8, 0, length - 8);
        const size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - (data + 8)) : length - 8;
        tags.ExifUserComment = WidenText(std::string(reinterpret_cast<const char*>(data + 8), n));
    }
}

}  // namespace velorin
