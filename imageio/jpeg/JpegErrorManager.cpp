#include "imageio/jpeg/JpegErrorManager.h"

#include "imageio/jpeg/JpegException.h"
#include "imageio/jpeg/JpegMessages.h"

namespace velorin {

namespace {

void ErrorExit(j_common_ptr cinfo)
{
    auto* m = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (m->abortFlag) *m->abortFlag = true;
    if (ClassicMessageCode(m->pub.msg_code) == kMsgTooFewScanlines) return;
    std::longjmp(m->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level == -1) cinfo->err->num_warnings++;
}

void OutputMessage(j_common_ptr) {}
void FormatMessage(j_common_ptr, char* buffer) { buffer[0] = 0; }

void ResetErrorManager(j_common_ptr cinfo)
{
    cinfo->err->num_warnings = 0;
    cinfo->err->msg_code = 0;
}

// Kept free of objects with destructors: libjpeg's errors leave it through longjmp.
bool RunGuarded(JpegErrorManager* manager, void (*fn)(void*), void* arg)
{
    if (setjmp(manager->jump)) return false;
    fn(arg);
    return true;
}

}  // namespace

void InitJpegErrorManager(JpegErrorManager& manager, bool* abortFlag)
{
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = ErrorExit;
    manager.pub.emit_message = EmitMessage;
    manager.pub.output_message = OutputMessage;
    manager.pub.format_message = FormatMessage;
    manager.pub.reset_error_mgr = ResetErrorManager;
    manager.abortFlag = abortFlag;
}

void CallJpeg(JpegErrorManager& manager, void (*fn)(void*), void* arg)
{
    if (!RunGuarded(&manager, fn, arg))
        throw EJpegException(JpegMessageText(ClassicMessageCode(manager.pub.msg_code)));
}

int LastJpegMessageCode(const JpegErrorManager& manager) { return ClassicMessageCode(manager.pub.msg_code); }

}  // namespace velorin
