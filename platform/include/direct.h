// The C runtime's folder functions: _mkdir, _rmdir, _chdir, _getcwd and
// _getdrive (declared with the other runtime functions of the layer).
#pragma once
#include <platform/kernel/crt.h>
