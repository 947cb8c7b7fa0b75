// The common controls: image lists (the controls' windows come with the
// window layer).
#pragma once
#include <windows.h>

#include <platform/comctl/imagelist.h>
