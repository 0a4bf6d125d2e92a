#include "TestJpeg.h"

#include <cstdlib>
#include <memory>

#include "imageio/ImageIO.h"
#include "imaging/ImageProc.h"
#include "imaging/ImageTurn.h"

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

void MakeUprightPicture(TImageBuffer& picture, int w, int h)
{
    picture.Allocate(w, h, pf24RGB);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = picture.Row(y);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + 3 * x;
            p[0] = static_cast<uint8_t>(60 + 120 * x / w);   // blue grows to the right
            p[1] = static_cast<uint8_t>(60 + 120 * y / h);   // green grows downwards
            p[2] = static_cast<uint8_t>(120);
            if (x < w / 3 && y < h / 3) p[0] = p[1] = p[2] = 20;
            else if (y < h / 8) p[0] = p[1] = p[2] = 235;
        }
    }
}

void MakeOrientedJpeg(const QString& path, TImageBuffer& upright, int orientation, bool thumbnail,
                      const std::string& xmp, int quality)
{
    TImageIO io;
    io.Buffer()->Assign(upright);
    TurnUpright(*io.Buffer(), InverseTurn(orientation));
    TIOParams& p = io.IOParams();
    p.SetResolution(72);
    p.JpegQuality = quality;
    p.HasExifData = true;
    p.SetOrientation(orientation);
    p.ExifPixelXDimension = io.Buffer()->Width();
    p.ExifPixelYDimension = io.Buffer()->Height();
    if (thumbnail) {
        // Held upright, as a load holds it: the save stores it turned as the picture is.
        p.ExifThumbnail = std::make_unique<TImageBuffer>();
        TImageProc(&upright).ResampleTo(*p.ExifThumbnail, upright.Width() / 4, upright.Height() / 4, rfBicubic);
    }
    p.XmpPacket = xmp;
    io.SaveFile(path.toStdString());
}

double MeanDifference(TImageBuffer& a, TImageBuffer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.IsEmpty()) return -1;
    TImageBuffer ca, cb;
    ca.Assign(a);
    cb.Assign(b);
    ca.SetPixelFormat(pf24RGB);
    cb.SetPixelFormat(pf24RGB);
    double sum = 0;
    for (int y = 0; y < ca.Height(); ++y) {
        const uint8_t* r = ca.Row(y);
        const uint8_t* s = cb.Row(y);
        for (int x = 0; x < 3 * ca.Width(); ++x) sum += std::abs(r[x] - s[x]);
    }
    return sum / (3.0 * ca.Width() * ca.Height());
}

}  // namespace velorin::test
