#pragma once
// IPTC datasets, read from and written to the Photoshop APP13 block.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velorin {

class TIptcInfoList {
public:
    struct Item {
        int32_t record;
        int32_t dataset;
        std::vector<uint8_t> data;
    };

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    const Item& operator[](int32_t index) const { return items_[index]; }
    bool Modified() const { return modified_; }

    int32_t Add(int32_t record, int32_t dataset, int32_t size, const uint8_t* data);
    void Clear();
    void CopyFrom(const TIptcInfoList* other);
    std::vector<uint8_t> SaveToBuffer(bool photoshopHeader) const;
    bool LoadFromBuffer(const uint8_t* data, size_t size);

private:
    std::vector<Item> items_;
    bool modified_ = false;
};

}  // namespace velorin
