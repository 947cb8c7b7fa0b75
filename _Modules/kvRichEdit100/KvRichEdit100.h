// Two exported classes of the front end's module that carry no behaviour:
// CKvRichEdit100Proxy, an object with nothing in it, and CKvRichEdit100, a
// value of two 32-bit words that can be assigned.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvRichEdit100Proxy : public CObject {
public:
    CKvRichEdit100Proxy();
    ~CKvRichEdit100Proxy() override;
    CKvRichEdit100Proxy(const CKvRichEdit100Proxy&) = delete;
    CKvRichEdit100Proxy& operator=(const CKvRichEdit100Proxy&) = delete;
};

class CKvRichEdit100 {
public:
    AFX_EXT_CLASS CKvRichEdit100& operator=(const CKvRichEdit100& other);

private:
    DWORD m_dwFirst = 0;
    DWORD m_dwSecond = 0;
};
