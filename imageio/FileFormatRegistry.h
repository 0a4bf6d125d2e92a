#pragma once
// The process-wide ordered list of file formats the I/O component knows.
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/IOParams.h"
#include "imageio/ProgressContext.h"
#include "imageio/io/Stream.h"

namespace velorin {

using TFormatReader = void (*)(TStream& stream, TImageBuffer& image, TIOParams& params, bool preview,
                               TProgressContext& context);
using TFormatWriter = void (*)(TStream& stream, TImageBuffer& image, TIOParams& params, TProgressContext& context);
using TFormatProbe = bool (*)(TStream& stream);

struct TFileFormatInfo {
    int32_t TypeCode;
    std::string Description;
    std::string Extensions;  // without dots, ";"-separated
    bool BuiltIn;
    TFormatReader Reader;  // for built-in formats only a marker of the ability
    TFormatWriter Writer;
    TFormatProbe Probe;
};

constexpr int32_t kTypeJpeg = 3;
constexpr int32_t kTypePnm = 12;
constexpr int32_t kTypeTiff = 1;
constexpr int32_t kTypeBmp = 5;
constexpr int32_t kTypePng = 8;
constexpr int32_t kTypeHeif = 29;  // HEIC and HEIF, read only
constexpr int32_t kTypeAvif = 30;
constexpr int32_t kTypeWebp = 31;

const std::vector<TFileFormatInfo>& FileFormatRegistry();
void RegisterFormat(const TFileFormatInfo& entry);
void UnregisterFormat(int32_t typeCode);
const TFileFormatInfo* FindFormatByExtension(const std::string& extension);
const TFileFormatInfo* FindFormatByType(int32_t typeCode);  // null for an unknown code
// The lower-cased extension with its dot, taken after the last "/", "\" or ":"; empty when none.
std::string FileExtension(const std::string& fileName);
bool IsReadableFile(const std::string& fileName);

}  // namespace velorin
