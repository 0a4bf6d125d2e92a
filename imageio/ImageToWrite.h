#pragma once
#include <initializer_list>
#include <memory>

#include "imaging/ImageBuffer.h"

namespace velorin {

// The buffer a writer encodes: the image itself when the writer takes its pixel format, otherwise a
// pf24RGB copy held in `copy` (the caller's image is left as it is).
inline TImageBuffer& WritableImage(TImageBuffer& image, std::unique_ptr<TImageBuffer>& copy,
                                   std::initializer_list<TPixelFormat> accepted)
{
    for (TPixelFormat f : accepted)
        if (image.PixelFormat() == f) return image;
    copy = std::make_unique<TImageBuffer>();
    copy->Assign(image);
    copy->SetPixelFormat(pf24RGB);
    return *copy;
}

// The buffer a writer encodes, or nullptr with the abort flag set when there is no image to write.
inline TImageBuffer* ImageToWrite(TImageBuffer& image, std::unique_ptr<TImageBuffer>& copy,
                                  std::initializer_list<TPixelFormat> accepted, bool& aborted)
{
    if (image.IsEmpty()) {
        aborted = true;
        return nullptr;
    }
    return &WritableImage(image, copy, accepted);
}

}  // namespace velorin
