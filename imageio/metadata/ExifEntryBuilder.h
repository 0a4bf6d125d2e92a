#pragma once
// Builds IFD entries from the members of TExifTags, each with its tag's standard type; values too
// long for their entry go to the writer as they are built.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "imageio/metadata/ExifTagTable.h"
#include "imageio/metadata/tiff/IfdWriter.h"

namespace velorin {

TIfdEntry ExifTagEntry(TIfdWriter& w, const TExifTagDef& def, const TExifTags& tags);
// Each value by RationalFromDouble, numerator then denominator.
TIfdEntry RationalsEntry(TIfdWriter& w, uint16_t tag, const double* values, size_t count, bool isSigned);
// An entry of the parsed block with its value as it was.
TIfdEntry CopiedEntry(TIfdWriter& w, const TExifEntry& source);
// The code and the text, UTF-16 under the "UNICODE" code, else 8-bit; none without a text or with
// a code that is not 8 bytes long.
std::optional<TIfdEntry> UserCommentEntry(TIfdWriter& w, const TExifTags& tags);

}  // namespace velorin
