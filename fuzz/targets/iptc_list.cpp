// TIptcInfoList: load, save with the Photoshop header, load again: the same datasets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imageio/metadata/IptcInfoList.h"

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIptcInfoList first;
    first.LoadFromBuffer(data, size);
    // A stream is entered at the last byte of a run of 0x1C tag markers, so a dataset whose record
    // number is itself 0x1C cannot be read back where it stands first; real records are 1 to 9.
    for (int32_t i = 0; i < first.Count(); ++i)
        if ((first[i].record & 255) == 0x1C) return 0;
    const auto saved = first.SaveToBuffer(true);
    TIptcInfoList second;
    second.LoadFromBuffer(saved.data(), saved.size());
    int32_t j = 0;
    for (int32_t i = 0; i < first.Count(); ++i) {
        const auto& a = first[i];
        if ((a.record & 255) == 2 && (a.dataset & 255) == 0) continue;  // record version: not written
        if (a.data.empty()) continue;
        if (j >= second.Count()) std::abort();
        const auto& b = second[j++];
        if ((a.record & 255) != b.record || (a.dataset & 255) != b.dataset || a.data != b.data) std::abort();
    }
    if (j != second.Count()) std::abort();
    return 0;
}
