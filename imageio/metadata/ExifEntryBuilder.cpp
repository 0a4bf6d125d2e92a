#include "imageio/metadata/ExifEntryBuilder.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "imageio/metadata/ExifRational.h"
#include "imageio/metadata/ExifText.h"

namespace velorin {

namespace {

// Text with its terminating zero, as the standard counts it.
TIfdEntry AsciiEntry(TIfdWriter& w, uint16_t tag, std::string text)
{
    while (!text.empty() && text.back() == '\0') text.pop_back();
    text.push_back('\0');
    return w.Put(tag, ttAscii, static_cast<uint32_t>(text.size()), text.data(), text.size());
}

TIfdEntry OneByte(TIfdWriter& w, uint16_t tag, uint16_t type, uint8_t value) { return w.Put(tag, type, 1, &value, 1); }

// The kinds of tag, one writer each.
TIfdEntry Build(const TExifText& k, TIfdWriter& w, uint16_t tag, const TExifTags& t) { return AsciiEntry(w, tag, k.Of(t)); }
TIfdEntry Build(const TExifInEntry& k, TIfdWriter& w, uint16_t tag, const TExifTags& t) { return AsciiEntry(w, tag, k.Of(t)); }

TIfdEntry Build(const TExifVersion& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    const std::string& raw = k.Of(t);
    return w.Put(tag, ttUndefined, static_cast<uint32_t>(raw.size()), raw.data(), raw.size());
}

TIfdEntry Build(const TExifWide& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    std::vector<uint8_t> data;
    AppendUtf16LittleEndian(k.Of(t), data);
    data.insert(data.end(), {0, 0});
    return w.Put(tag, ttByte, static_cast<uint32_t>(data.size()), data.data(), data.size());
}

TIfdEntry Build(const TExifShort& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    return w.Short(tag, static_cast<uint16_t>(k.Of(t)));
}

TIfdEntry Build(const TExifByteCode& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    return OneByte(w, tag, ttUndefined, static_cast<uint8_t>(k.Of(t)));
}

TIfdEntry Build(const TExifReal& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    return RationalsEntry(w, tag, &k.Of(t), 1, k.isSigned);
}

template <size_t N>
TIfdEntry Build(const TExifReals<N>& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    return RationalsEntry(w, tag, k.Of(t).data(), N, false);
}

TIfdEntry Build(const TExifIsoSpeeds& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    const auto& iso = k.Of(t);
    uint8_t field[4] = {};
    Store16(field, static_cast<uint16_t>(iso[0]), w.Order());
    Store16(field + 2, static_cast<uint16_t>(iso[1]), w.Order());
    return w.Put(tag, ttShort, iso[1] != 0 ? 2 : 1, field, iso[1] != 0 ? 4 : 2);
}

TIfdEntry Build(const TExifGpsVersion& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    std::vector<uint8_t> data;
    const std::string& text = k.Of(t);
    size_t start = 0;
    while (start <= text.size()) {
        size_t dot = text.find('.', start);
        if (dot == std::string::npos) dot = text.size();
        data.push_back(static_cast<uint8_t>(std::atoi(text.substr(start, dot - start).c_str())));
        start = dot + 1;
    }
    return w.Put(tag, ttByte, static_cast<uint32_t>(data.size()), data.data(), data.size());
}

TIfdEntry Build(const TExifGpsAltitudeRef& k, TIfdWriter& w, uint16_t tag, const TExifTags& t)
{
    return OneByte(w, tag, ttByte, static_cast<uint8_t>(std::atoi(k.Of(t).c_str())));
}

}  // namespace

TIfdEntry ExifTagEntry(TIfdWriter& w, const TExifTagDef& def, const TExifTags& tags)
{
    return std::visit([&](const auto& k) { return Build(k, w, def.tag, tags); }, def.kind);
}

TIfdEntry RationalsEntry(TIfdWriter& w, uint16_t tag, const double* values, size_t count, bool isSigned)
{
    std::vector<uint8_t> data(8 * count);
    for (size_t i = 0; i < count; ++i) {
        const TRational r = RationalFromDouble(values[i]);
        Store32(data.data() + 8 * i, static_cast<uint32_t>(r.numerator), w.Order());
        Store32(data.data() + 8 * i + 4, static_cast<uint32_t>(r.denominator), w.Order());
    }
    return w.Put(tag, isSigned ? ttSRational : ttRational, static_cast<uint32_t>(count), data.data(), data.size());
}

TIfdEntry CopiedEntry(TIfdWriter& w, const TExifEntry& source)
{
    return w.Put(source.tag, source.type, source.count, source.value.data(), source.value.size());
}

std::optional<TIfdEntry> UserCommentEntry(TIfdWriter& w, const TExifTags& tags)
{
    if (tags.ExifUserComment.empty()) return std::nullopt;
    const std::string code = tags.ExifUserCommentCode.empty() ? kUnicodeCommentCode : tags.ExifUserCommentCode;
    if (code.size() != 8) return std::nullopt;
    std::vector<uint8_t> data(code.begin(), code.end());
    if (code == kUnicodeCommentCode) {
        AppendUtf16LittleEndian(tags.ExifUserComment, data);
        data.insert(data.end(), {0, 0});
    } else {
        const std::string text = NarrowText(tags.ExifUserComment);
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
    }
    return w.Put(37510, ttUndefined, static_cast<uint32_t>(data.size()), data.data(), data.size());
}

}  // namespace velorin
