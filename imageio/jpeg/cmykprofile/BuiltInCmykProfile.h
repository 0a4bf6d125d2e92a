#pragma once

namespace velorin {

// A CMYK output profile (version 2, Lab connection space), zlib-compressed.
extern const unsigned char kBuiltInCmykProfileZ[];
extern const unsigned long kBuiltInCmykProfileZSize;
extern const unsigned long kBuiltInCmykProfileSize;

}  // namespace velorin
