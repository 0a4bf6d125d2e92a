#pragma once
// Reads the members of TExifTags from IFD entries, by the reading rules of each kind of tag. A value
// that does not lie inside the block leaves its member as it was.
#include <cstdint>

#include "imageio/metadata/ExifTagTable.h"
#include "imageio/metadata/tiff/IfdReader.h"

namespace velorin {

// BYTE (and UNDEFINED × 1) its first byte, SHORT its first 16-bit number, others the 32-bit field.
bool ReadExifInteger(const TIfdReader& r, const TIfdEntry& e, int32_t& out);
// Element `index` as signed numerator ÷ denominator; a denominator of 0 counts as 1.
bool ReadExifRational(const TIfdReader& r, const TIfdEntry& e, uint32_t index, double& out);
void ReadExifTag(const TIfdReader& r, const TIfdEntry& e, const TExifTagDef& def, TExifTags& tags);
// UserComment: the 8-byte character code, then the text in it.
void ReadUserComment(const TIfdReader& r, const TIfdEntry& e, TExifTags& tags);

}  // namespace velorin
