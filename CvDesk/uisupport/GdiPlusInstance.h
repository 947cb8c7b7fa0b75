// Keeps the graphics library behind CImage started for the lifetime of
// its owner.  CImage starts it by itself, so ordinary modules need none.
#pragma once
#include <afxwin.h>

class CGdiPlusInstance {
public:
    CGdiPlusInstance();
    ~CGdiPlusInstance();
    CGdiPlusInstance(const CGdiPlusInstance&) = delete;
    CGdiPlusInstance& operator=(const CGdiPlusInstance&) = delete;

    // 0 when start-up failed.
    ULONG_PTR GetToken() const { return m_token; }

private:
    ULONG_PTR m_token = 0;
};

