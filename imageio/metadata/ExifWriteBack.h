#pragma once
// What a build writes back as the parsed block held it: every entry whose member still reads as
// the source's entry goes back byte for byte, in the source's byte order; entries of tags outside
// the table go back as they were; changed members are written anew.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/metadata/ExifTagTable.h"
#include "imageio/metadata/tiff/IfdReader.h"
#include "imageio/metadata/tiff/IfdWriter.h"

namespace velorin {

// The entries with their values' bytes. Entries of no TIFF type, entries whose value lies outside
// the block (both counted in `unreadable`), and those past the budget of what one parse may keep
// are left out of both lists, so the members are read from exactly the entries a build can write back.
std::vector<TExifEntry> KeepEntries(const TIfdReader& r, std::vector<TIfdEntry>& entries, size_t& budget,
                                    uint32_t& unreadable);

// IFD0's resolution, its unit and the orientation: from the image's own members.
std::vector<TIfdEntry> ResolutionAndOrientationEntries(TIfdWriter& w, const TIOParams& params);
// One IFD of the table's groups, after the tags `handled` elsewhere.
void AddTagGroup(TIfdWriter& w, std::vector<TIfdEntry>& out, TExifGroup group, const std::vector<TExifEntry>& source,
                 const TExifTags& tags, std::vector<uint16_t> handled);
void AddUserComment(TIfdWriter& w, std::vector<TIfdEntry>& out, const TExifTags& tags);
// False when the note could not be written so that it reads back as its source: it is left out.
bool AddMakerNote(TIfdWriter& w, std::vector<TIfdEntry>& out, const TTagsHandler& note);
// The interoperability IFD as the source had it, and its pointer.
void AddInterop(TIfdWriter& w, std::vector<TIfdEntry>& exif, const TExifSourceIfds& source);

}  // namespace velorin
