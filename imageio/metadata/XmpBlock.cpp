#include "imageio/metadata/XmpBlock.h"

#include <cstring>

namespace velorin {

const char kXmpSignature[29] = "http://ns.adobe.com/xap/1.0/";

int64_t FindXmpPacket(const uint8_t* payload, size_t size)
{
    if (size < 30 || std::memcmp(payload, kXmpSignature, 24) != 0) return -1;
    const void* zero = std::memchr(payload, 0, size);
    if (!zero) return -1;
    return static_cast<const uint8_t*>(zero) - payload + 1;
}

std::vector<uint8_t> BuildXmpBlock(const std::string& packet)
{
    std::vector<uint8_t> block(sizeof(kXmpSignature) + packet.size());
    std::memcpy(block.data(), kXmpSignature, sizeof(kXmpSignature));
    if (!packet.empty()) std::memcpy(block.data() + sizeof(kXmpSignature), packet.data(), packet.size());
    return block;
}

}  // namespace velorin
