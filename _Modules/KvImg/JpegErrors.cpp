// Fatal errors of libjpeg are shown ("JPEG Fatal Error", error icon) and end
// the call at its return point; warnings and trace messages that reach the
// message output are shown ("JPEG Error", OK) and the work goes on.  With the
// default trace level libjpeg passes on only the first warning of an image.
// The boxes come from the calling thread, inside the call, through the
// window layer's message box.
#include <afxwin.h>

#include "JpegErrors.h"

namespace {

void KvJpegShowBox(j_common_ptr cinfo, LPCSTR caption, UINT type) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    ::MessageBoxA(::GetActiveWindow(), text, caption, type);
}

[[noreturn]] void KvJpegFatalExit(j_common_ptr cinfo) {
    KvJpegShowBox(cinfo, "JPEG Fatal Error", MB_OK | MB_ICONERROR);
    std::longjmp(reinterpret_cast<KVJPEG_ERRORMGR*>(cinfo->err)->returnPoint, 1);
}

void KvJpegOutputMessage(j_common_ptr cinfo) { KvJpegShowBox(cinfo, "JPEG Error", MB_OK); }

}  // namespace

jpeg_error_mgr* KvJpegErrors(KVJPEG_ERRORMGR* mgr) {
    jpeg_error_mgr* err = jpeg_std_error(&mgr->pub);
    err->error_exit = KvJpegFatalExit;
    err->output_message = KvJpegOutputMessage;
    return err;
}
