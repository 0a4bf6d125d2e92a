#include "imageio/metadata/ExifText.h"

#include "imageio/io/ByteView.h"
#include "imageio/io/Utf8.h"

namespace velorin {

const std::string kUnicodeCommentCode("UNICODE\0", 8);

std::u16string Utf16LittleEndian(const uint8_t* data, size_t units)
{
    std::u16string s;
    s.reserve(units);
    for (size_t i = 0; i < units; ++i) s.push_back(static_cast<char16_t>(Load16(data + 2 * i, ByteOrder::Little)));
    return s;
}

void AppendUtf16LittleEndian(const std::u16string& text, std::vector<uint8_t>& out)
{
    for (char16_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
}

std::u16string WidenText(const std::string& s)
{
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        uint32_t cp = c;
        size_t n = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
        bool ok = c < 0x80 || n > 0;
        for (size_t k = 1; ok && k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) ok = false;
            else cp = cp << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += n + 1;
    }
    return out;
}

std::string NarrowText(const std::u16string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        AppendUtf8(cp, out);
    }
    return out;
}

}  // namespace velorin
