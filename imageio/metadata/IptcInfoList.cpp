#include "imageio/metadata/IptcInfoList.h"

#include <cstdlib>
#include <cstring>

#include "imageio/io/ByteView.h"

namespace velorin {

int32_t TIptcInfoList::Add(int32_t record, int32_t dataset, int32_t size, const uint8_t* data)
{
    items_.push_back({record, dataset, std::vector<uint8_t>(data, data + (size > 0 ? size : 0))});
    modified_ = true;
    return Count() - 1;
}

void TIptcInfoList::Clear()
{
    items_.clear();
    modified_ = true;
}

void TIptcInfoList::CopyFrom(const TIptcInfoList* other)
{
    if (!other || other == this) return;
    items_ = other->items_;
    modified_ = true;
}

std::vector<uint8_t> TIptcInfoList::SaveToBuffer(bool photoshopHeader) const
{
    std::vector<uint8_t> out;
    if (items_.empty()) return out;
    if (photoshopHeader) {
        static const uint8_t kHeader[26] = {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ', '3', '.', '0', 0,
                                            '8', 'B', 'I', 'M', 0x04, 0x04, 0, 0, 0, 0, 0, 0};
        out.assign(kHeader, kHeader + sizeof(kHeader));
    } else {
        out = {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x02};
    }
    uint32_t datasetBytes = 0;
    for (const Item& it : items_) {
        if ((it.record == 2 && it.dataset == 0) || it.data.empty()) continue;
        const uint32_t n = static_cast<uint32_t>(it.data.size());
        out.push_back(0x1C);
        out.push_back(static_cast<uint8_t>(it.record));
        out.push_back(static_cast<uint8_t>(it.dataset));
        if (n <= 32767) {
            uint8_t length[2];
            Store16(length, static_cast<uint16_t>(n), ByteOrder::Big);
            out.insert(out.end(), length, length + 2);
            datasetBytes += 5 + n;
        } else {
            uint8_t ext[6] = {0x80, 0x04};
            Store32(ext + 2, n, ByteOrder::Big);
            out.insert(out.end(), ext, ext + 6);
            datasetBytes += 9 + n;
        }
        out.insert(out.end(), it.data.begin(), it.data.end());
    }
    if (out.size() % 2 != 0) out.push_back(0);
    if (photoshopHeader) Store32(out.data() + 22, datasetBytes, ByteOrder::Big);
    return out;
}

bool TIptcInfoList::LoadFromBuffer(const uint8_t* data, size_t size)
{
    Clear();
    if (size == 0 || !data) return false;
    ByteView view(data, size);
    size_t p = 0;
    if (view.Equals(0, "Photoshop 3.0", 13)) {
        static const uint8_t kTag[6] = {'8', 'B', 'I', 'M', 0x04, 0x04};
        size_t at = view.Find(0, kTag, sizeof(kTag));
        p = at == ByteView::npos ? size : at + 6;
        // Step over the resource's name and size when they are whole: a size whose bytes include
        // 0x1C would otherwise be taken for the first dataset's tag marker.
        uint8_t nameLength;
        if (at != ByteView::npos && view.U8(p, nameLength)) {
            const size_t name = 1 + static_cast<size_t>(nameLength);
            const size_t dataStart = p + name + (name & 1) + 4;
            if (view.Has(dataStart, 0)) p = dataStart;
        }
    }
    while (p < size && data[p] != 0x1C) ++p;
    while (p + 1 < size && data[p + 1] == 0x1C) ++p;

    bool result = false;
    while (p < size) {
        if (data[p] != 0x1C || !view.Has(p, 6)) break;
        const uint8_t record = data[p + 1], dataset = data[p + 2];
        size_t start;
        int64_t length;
        if (data[p + 3] & 0x80) {
            uint32_t v;
            if (!view.U32BE(p + 5, v)) break;
            length = std::llabs(static_cast<int64_t>(static_cast<int32_t>(v)));
            start = p + 9;
        } else {
            uint16_t v = 0;
            view.U16BE(p + 3, v);  // in range: six bytes remain from p
            length = v;
            start = p + 5;
        }
        if (!view.Has(start, static_cast<size_t>(length))) break;
        items_.push_back({record, dataset, std::vector<uint8_t>(data + start, data + start + length)});
        p = start + static_cast<size_t>(length);
        result = true;
    }
    modified_ = false;
    return result;
}

}  // namespace velorin
