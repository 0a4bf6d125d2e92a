#include "imageio/jpeg/JpegErrorManager.h"

#include "imageio/jpeg/JpegException.h"
#include "imageio/jpeg/JpegMessages.h"

#include <jerror.h>

namespace velorin {

namespace {

void ErrorExit(j_common_ptr cinfo)
{
    auto* m = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (m->abortFlag) *m->abortFlag = true;
    if (ClassicMessageCode(m->pub.msg_code) == kMsgTooFewScanlines) return;
    std::longjmp(m->jump, 1);
}

// The warnings after which part of the picture is made up rather than decoded.
bool DamagesPicture(int code)
{
    return code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_ARITH_BAD_CODE || code == JWRN_MUST_RESYNC ||
           code == JWRN_JPEG_EOF;
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level != -1) return;
    cinfo->err->num_warnings++;
    if (DamagesPicture(cinfo->err->msg_code)) reinterpret_cast<JpegErrorManager*>(cinfo->err)->pictureDamaged = true;
}

void OutputMessage(j_common_ptr) {}
void FormatMessage(j_common_ptr, char* buffer) { buffer[0] = 0; }

void ResetErrorManager(j_common_ptr cinfo)
{
    cinfo->err->num_warnings = 0;
    cinfo->err->msg_code = 0;
    reinterpret_cast<JpegErrorManager*>(cinfo->err)->pictureDamaged = false;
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
    manager.pictureDamaged = false;
}

void CallJpeg(JpegErrorManager& manager, void (*fn)(void*), void* arg)
{
    if (!RunGuarded(&manager, fn, arg))
        throw EJpegException(JpegMessageText(ClassicMessageCode(manager.pub.msg_code)));
}

int LastJpegMessageCode(const JpegErrorManager& manager) { return ClassicMessageCode(manager.pub.msg_code); }

}  // namespace velorin
