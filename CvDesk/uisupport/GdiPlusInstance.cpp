#include "GdiPlusInstance.h"

#include <gdiplus.h>

CGdiPlusInstance::CGdiPlusInstance() {
    // Version 1, no debug callback, with the background thread and the
    // external codecs.
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartupOutput output{};
    if (Gdiplus::GdiplusStartup(&m_token, &input, &output) != Gdiplus::Ok) m_token = 0;
}

CGdiPlusInstance::~CGdiPlusInstance() {
    if (m_token != 0) Gdiplus::GdiplusShutdown(m_token);
}

