#pragma once
// Recognising and building the payloads of metadata segments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

class TMarkerList;

// The 29-byte XMP signature of JPEG APP1 segments: namespace identifier and a zero byte.
extern const char kXmpSignature[29];

bool IsExifBlock(const uint8_t* payload, size_t size);
// Offset of the XMP packet inside an APP1 payload, or -1 when the payload is not an XMP block.
int64_t FindXmpPacket(const uint8_t* payload, size_t size);
std::vector<uint8_t> BuildXmpBlock(const std::string& packet);
void UpdateResolutionResource(TMarkerList& list, int32_t horizontalDpi, int32_t verticalDpi);

}  // namespace velorin
