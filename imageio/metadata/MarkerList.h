#pragma once
// The APPn and COM segments of a JPEG file, kept byte for byte in file order.
#include <cstdint>
#include <vector>

namespace velorin {

class TMarkerList {
public:
    int32_t Count() const { return static_cast<int32_t>(codes_.size()); }
    uint8_t Code(int32_t index) const { return codes_[index]; }
    const uint8_t* Data(int32_t index) const { return payloads_[index].data(); }
    uint16_t Size(int32_t index) const { return static_cast<uint16_t>(payloads_[index].size()); }
    const std::vector<uint8_t>& Payload(int32_t index) const { return payloads_[index]; }

    int32_t IndexOf(uint8_t code) const;
    void Add(uint8_t code, const uint8_t* data, uint16_t size);
    void Replace(int32_t index, uint8_t code, uint16_t size, const uint8_t* data);
    void Delete(int32_t index);
    void Clear();
    void CopyFrom(const TMarkerList* other);
    void SortForWriting();

private:
    int Compare(int32_t i, int32_t j) const;

    std::vector<uint8_t> codes_;
    std::vector<std::vector<uint8_t>> payloads_;
};

}  // namespace velorin
