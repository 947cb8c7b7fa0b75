// The error manager of every compression and decompression: libjpeg's
// standard manager with its fatal exit replaced by a handler that shows the
// message and jumps back to the caller's return point, and its message
// output shown in a message box over the active window.
#pragma once
#include <csetjmp>

#include "JpegLib.h"

struct KVJPEG_ERRORMGR {
    jpeg_error_mgr pub;        // libjpeg's part, first
    std::jmp_buf returnPoint;  // marked by the caller with setjmp
};

// Sets up *mgr and answers the address to store in the libjpeg object's err.
jpeg_error_mgr* KvJpegErrors(KVJPEG_ERRORMGR* mgr);
