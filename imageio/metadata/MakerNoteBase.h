#pragma once
// Where the positions in a maker note's IFD count from, judged by where its values land: the EXIF
// TIFF start, the note's own start, or the TIFF start of a block the note stood in before. Software
// that moves a note without fixing its positions leaves them counting from where the note stood:
// the Canon footer names that place, and elsewhere the values are found right after the IFD, as
// cameras write them.
#include <cstdint>
#include <vector>

#include "imageio/metadata/tiff/IfdReader.h"

namespace velorin {

struct TMakerNoteBase {
    bool fromExifTiff = true;  // positions count from a TIFF start, so they move with the note
    int64_t shift = 0;         // that start's distance from the block's own (0 unless moved unfixed)
};

// `note` holds the note's bytes in its byte order, `ifd` is its IFD's entries at `ifdAt`, the note
// stands at `at` of the EXIF TIFF structure of `tiffSize` bytes. `declaredFromExifTiff` is the
// layout's word, which where the values land may overrule; `guessed`: no layout of the table matched.
TMakerNoteBase FindMakerNoteBase(const TIfdReader& note, const std::vector<TIfdEntry>& ifd, size_t ifdAt, uint32_t at,
                                 size_t tiffSize, bool declaredFromExifTiff, bool guessed);

}  // namespace velorin
