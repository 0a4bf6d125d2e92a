#pragma once
// The XMP APP1 segment: its signature, where its packet starts, and building one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

// The 29-byte XMP signature of JPEG APP1 segments: namespace identifier and a zero byte.
extern const char kXmpSignature[29];

// Offset of the XMP packet inside an APP1 payload, or -1 when the payload is not an XMP block.
int64_t FindXmpPacket(const uint8_t* payload, size_t size);
std::vector<uint8_t> BuildXmpBlock(const std::string& packet);

}  // namespace velorin
