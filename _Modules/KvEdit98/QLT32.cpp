// The control wrapper's creation and its one property with logic of its own.
#include "QLT32.h"

#include "QLT32Invoke.h"

IMPLEMENT_DYNCREATE(CQLT32, CWnd)

namespace {

// {36AB2343-0A3A-11CF-BCEB-02608C0F6057}
constexpr CLSID kControlClsid = {0x36AB2343, 0x0A3A, 0x11CF, {0xBC, 0xEB, 0x02, 0x60, 0x8C, 0x0F, 0x60, 0x57}};

}  // namespace

CQLT32::~CQLT32() = default;

const CLSID& CQLT32::GetClsid() { return kControlClsid; }

BOOL CQLT32::Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, CFile* persist,
                    BOOL storage) {
    return CreateControl(GetClsid(), windowName, style, rect, parent, id, persist, storage);
}

// An empty control's text is not read at all: the length is asked first.
CString CQLT32::GetText() {
    if (TextLength() == 0) return CString();
    return qlt32::ReadProperty<CString>(*this, DISPID_TEXT, VT_BSTR);
}
