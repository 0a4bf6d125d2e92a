#include "TestJpeg.h"

#include <memory>

#include "imageio/ImageIO.h"

namespace velorin::test {

void MakeJpeg(const QString& path, int w, int h, int dpi, bool exifThumbnail)
{
    TImageIO io;
    io.Buffer()->Allocate(w, h, pf24RGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x) io.Buffer()->Row(y)[x] = static_cast<uint8_t>((x * 7 + y * 3) & 255);
    io.IOParams().SetResolution(dpi);
    if (exifThumbnail) {
        io.IOParams().HasExifData = true;
        io.IOParams().ExifThumbnail = std::make_unique<TImageBuffer>(160, 120, pf24RGB);
        io.IOParams().ExifThumbnail->Fill(0x00808080);
    }
    io.SaveFile(path.toStdString());
}

}  // namespace velorin::test
