#pragma once
// libjpeg's error manager and the one place where its non-local exits land.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace velorin {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool* abortFlag;  // may be null
    // A warning said picture data were damaged or missing: the decoder filled the gap with gray.
    bool pictureDamaged;
};

void InitJpegErrorManager(JpegErrorManager& manager, bool* abortFlag);

// Runs fn(arg), a plain function that only calls libjpeg. When libjpeg reports an error the call
// unwinds here and EJpegException is thrown with the text of the message code.
void CallJpeg(JpegErrorManager& manager, void (*fn)(void*), void* arg);

// Classic number of the message libjpeg reported last.
int LastJpegMessageCode(const JpegErrorManager& manager);

}  // namespace velorin
