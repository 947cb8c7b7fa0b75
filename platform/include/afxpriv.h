// The class library's private classes that programs may use: the print
// preview (CPreviewView, CPreviewDC).
#pragma once
#include <afxext.h>

#include <platform/mfc/afx_preview.h>
