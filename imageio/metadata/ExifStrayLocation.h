#pragma once
// A position that an EXIF block holds outside its GPS IFD as the block was read: a GPS pointer
// placed in the Exif IFD or in IFD1 (readers follow both), and the EXIF or XMP that the JPEG
// thumbnail carries of its own.
#include "imageio/metadata/ExifTags.h"

namespace velorin {

// Removes GPS pointers from the Exif, interoperability and thumbnail IFDs. True when one was there.
bool RemoveStrayGpsPointers(TExifSourceIfds& source);

// Removes from the JPEG thumbnail (tag 513) every APP1 segment of its own that holds a position,
// its length entry (tag 514) made to match. True when the thumbnail changed.
bool RemoveThumbnailLocation(TExifSourceIfds& source);

}  // namespace velorin
