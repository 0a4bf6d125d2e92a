#pragma once
// The off-screen holder of one run's image: one buffer, one I/O component, one processing component.
#include "imageio/ImageIO.h"
#include "imaging/ImageBuffer.h"
#include "imaging/ImageProc.h"

namespace velorin {

class TWorkImage {
public:
    TWorkImage() : io_(&buffer_), proc_(&buffer_)
    {
        proc_.Background = kButtonFace;
        io_.JpegLimits = TJpegLimits{};  // photographs: the reader's own limits fit them
    }
    TImageBuffer& Buffer() { return buffer_; }
    TImageIO& IO() { return io_; }
    TImageProc& Proc() { return proc_; }
    // Drops the previous file's picture: fills with the background colour, keeping the size.
    void Clear() { buffer_.Fill(proc_.Background); }

    static constexpr double kButtonFace = -16.0;  // the platform's button-face system colour

private:
    TImageBuffer buffer_;
    TImageIO io_;
    TImageProc proc_;
};

}  // namespace velorin
