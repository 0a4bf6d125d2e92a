#include "imageio/FileFormatRegistry.h"

#include <mutex>

namespace velorin {

namespace {

// Built-in entries carry marker entry points: the component's own operations do the work.
void BuiltInReader(TStream&, TImageBuffer&, TIOParams&, bool, TProgressContext&) {}
void BuiltInWriter(TStream&, TImageBuffer&, TIOParams&, TProgressContext&) {}
bool NeverProbe(TStream&) { return false; }

std::vector<TFileFormatInfo>& Registry()
{
    static std::vector<TFileFormatInfo> registry = [] {
        struct Row { int32_t code; const char* description; const char* extensions; bool read, write; };
        const Row rows[] = {
            {1, "TIFF Bitmap", "TIF;TIFF;FAX;G3N;G3F;XIF", true, true},
            {2, "CompuServe Bitmap", "GIF", true, true},
            {3, "JPEG Bitmap", "JPG;JPEG;JPE;JIF", true, true},
            {4, "PaintBrush", "PCX", true, true},
            {5, "Windows Bitmap", "BMP;DIB;RLE", true, true},
            {21, "Raw Bitmap", "", true, true},
            {6, "Windows Icon", "ICO", true, true},
            {7, "Windows Cursor", "CUR", true, false},
            {8, "Portable Network Graphics", "PNG", true, true},
            {28, "DICOM Bitmap", "DCM;DIC;DICOM;V2", true, false},
            {9, "Windows Metafile", "WMF", true, false},
            {10, "Enhanced Windows Metafile", "EMF", true, false},
            {11, "Targa Bitmap", "TGA;TARGA;VDA;ICB;VST;PIX", true, true},
            {12, "Portable Pixmap, GrayMap, BitMap", "PXM;PPM;PGM;PBM", true, true},
            {16, "Wireless Bitmap", "WBMP", true, true},
            {13, "JPEG2000", "JP2", true, true},
            {14, "JPEG2000 Code Stream", "J2K;JPC;J2C", true, true},
            {17, "PostScript Level 2", "PS;EPS", false, true},
            {18, "Adobe PDF", "PDF", false, true},
            {19, "Multipage PCX", "DCX", true, true},
            {20, "Camera RAW", "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2", true, false},
            {24, "Photoshop PSD", "PSD", true, true},
            {25, "Vectorial objects", "VEC", true, true},
            {26, "Layers", "LYR", true, true},
            {27, "Layers and objects", "ALL", true, true},
            {29, "HEIF Image", "HEIC;HEIF;HIF", true, false},
            {30, "AV1 Image File", "AVIF", true, true},
            {31, "WebP Image", "WEBP", true, true},
        };
        std::vector<TFileFormatInfo> list;
        for (const Row& r : rows)
            list.push_back({r.code, r.description, r.extensions, true, r.read ? BuiltInReader : nullptr,
                            r.write ? BuiltInWriter : nullptr, NeverProbe});
        return list;
    }();
    return registry;
}

std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

const std::vector<TFileFormatInfo>& FileFormatRegistry() { return Registry(); }

void RegisterFormat(const TFileFormatInfo& entry) { Registry().push_back(entry); }

void UnregisterFormat(int32_t typeCode)
{
    auto& r = Registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->TypeCode == typeCode) {
            r.erase(it);
            return;
        }
}

std::string FileExtension(const std::string& fileName)
{
    const size_t sep = fileName.find_last_of("/\\:");
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    return LowerAscii(fileName.substr(dot));
}

const TFileFormatInfo* FindFormatByExtension(const std::string& extension)
{
    std::string ext = LowerAscii(extension);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (ext.empty()) return nullptr;
    for (const TFileFormatInfo& entry : Registry()) {
        size_t start = 0;
        while (start <= entry.Extensions.size()) {
            size_t end = entry.Extensions.find(';', start);
            if (end == std::string::npos) end = entry.Extensions.size();
            std::string segment = entry.Extensions.substr(start, end - start);
            if (segment.empty()) break;
            if (LowerAscii(segment) == ext) return &entry;
            start = end + 1;
        }
    }
    return nullptr;
}

const TFileFormatInfo* FindFormatByType(int32_t typeCode)
{
    for (const TFileFormatInfo& entry : Registry())
        if (entry.TypeCode == typeCode) return &entry;
    return nullptr;
}

bool IsReadableFile(const std::string& fileName)
{
    const TFileFormatInfo* entry = FindFormatByExtension(FileExtension(fileName));
    return entry && entry->Reader;
}

}  // namespace velorin
