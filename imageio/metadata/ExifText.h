#pragma once
// The text encodings of the EXIF block: little-endian UTF-16 (the XP tags and UserComment) and the
// 8-bit text of a UserComment whose code is not "UNICODE".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

// The 8-byte character code of a UserComment in UTF-16.
extern const std::string kUnicodeCommentCode;

// `units` little-endian UTF-16 units from `data`.
std::u16string Utf16LittleEndian(const uint8_t* data, size_t units);
// The text's units appended to `out` as little-endian bytes.
void AppendUtf16LittleEndian(const std::u16string& text, std::vector<uint8_t>& out);
// 8-bit text as UTF-16: UTF-8 where it is valid, byte for byte otherwise.
std::u16string WidenText(const std::string& text);
// UTF-16 as UTF-8.
std::string NarrowText(const std::u16string& text);

}  // namespace velorin
