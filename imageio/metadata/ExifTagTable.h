#pragma once
// The tags of IFD0, the Exif IFD and the GPS IFD that the block reads into members and writes
// back: each tied to its member of TExifTags through a member pointer of the member's own type,
// so reading, comparing and writing are checked by the compiler for every kind of tag.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "imageio/metadata/ExifTags.h"

namespace velorin {

enum class TExifGroup : uint8_t { Ifd0, Exif, Gps };

// When a member is written.
enum class TExifWhen : uint8_t {
    Always,
    NotAbsent,         // text not empty, an element of an array not -1, a number not its absent value
    Present,           // as NotAbsent, and the tag is listed in ExifPresentTags
    NotAbsentNorZero,
    ZeroOrMore,
};

template <class T>
struct TExifMember {
    T TExifTags::*member;
    T& Of(TExifTags& tags) const { return tags.*member; }
    const T& Of(const TExifTags& tags) const { return tags.*member; }
};

// The kinds of tag: how a member is read from its entry and which entry it is written as.
struct TExifText : TExifMember<std::string> {};       // ASCII, cut at its first zero byte
struct TExifInEntry : TExifMember<std::string> {};    // read from the 1 to 4 bytes in the entry, written as ASCII
struct TExifVersion : TExifMember<std::string> {};    // 4 UNDEFINED bytes standing in the entry
struct TExifWide : TExifMember<std::u16string> {};    // little-endian UTF-16 as BYTEs (the XP tags)
struct TExifShort : TExifMember<int32_t> {
    int32_t absent = -1;
};
struct TExifByteCode : TExifMember<int32_t> {  // one UNDEFINED byte
    int32_t absent = -1;
};
struct TExifReal : TExifMember<double> {  // RATIONAL, or SRATIONAL when signed
    double absent = -1;
    bool isSigned = false;
};
template <size_t N>
struct TExifReals : TExifMember<std::array<double, N>> {};  // N RATIONALs; -1 is an absent element
struct TExifIsoSpeeds : TExifMember<std::array<int32_t, 2>> {};  // one or two SHORTs
struct TExifGpsVersion : TExifMember<std::string> {};  // BYTEs, kept as their numbers joined by full stops
struct TExifGpsAltitudeRef : TExifMember<std::string> {};  // one BYTE, kept as its decimal number

using TExifTagKind = std::variant<TExifText, TExifInEntry, TExifVersion, TExifWide, TExifShort, TExifByteCode,
                                  TExifReal, TExifReals<2>, TExifReals<3>, TExifReals<6>, TExifIsoSpeeds,
                                  TExifGpsVersion, TExifGpsAltitudeRef>;

struct TExifTagDef {
    uint16_t tag;
    TExifGroup group;
    TExifWhen when;
    TExifTagKind kind;
};

// Every tag of the three IFDs that the block keeps, in the order they are written within each IFD.
std::span<const TExifTagDef> ExifTagTable();

bool ShouldWrite(const TExifTagDef& def, const TExifTags& tags);
// Whether the tag's member holds the same value in both records.
bool SameMember(const TExifTagDef& def, const TExifTags& a, const TExifTags& b);

}  // namespace velorin
