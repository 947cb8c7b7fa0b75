// Dialog templates with controls named by CLSID: the dialog manager gets
// the template without those items (it knows no such class), and the
// container makes them once the dialog exists, from the items and the
// dialog's DLGINIT records.  Both template forms (DLGTEMPLATE and
// DLGTEMPLATEEX) are read field by field, little-endian.
#include <afxocc.h>

#include <platform/text.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Dword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// A name or ordinal field: its text ("" for an ordinal or nothing), and
// the position after it.
const BYTE* NameOrOrdinal(const BYTE* p, std::u16string* text) {
    if (text != nullptr) text->clear();
    const WORD first = Word(p);
    if (first == 0x0000) return p + 2;
    if (first == 0xFFFF) return p + 4;
    while (Word(p) != 0) {
        if (text != nullptr) text->push_back(static_cast<char16_t>(Word(p)));
        p += 2;
    }
    return p + 2;
}

const BYTE* AlignDword(const BYTE* base, const BYTE* p) {
    const size_t offset = static_cast<size_t>(p - base);
    return base + ((offset + 3) & ~static_cast<size_t>(3));
}

}  // namespace

const DLGTEMPLATE* COccManager::PreCreateDialog(_AFX_OCC_DIALOG_INFO* pOccDialogInfo,
                                                const DLGTEMPLATE* pOrigTemplate) {
    if (pOccDialogInfo == nullptr || pOrigTemplate == nullptr) return pOrigTemplate;
    pOccDialogInfo->m_items.clear();
    pOccDialogInfo->m_newTemplate.clear();
    const BYTE* const base = reinterpret_cast<const BYTE*>(pOrigTemplate);
    const bool extended = Word(base) == 1 && Word(base + 2) == 0xFFFF;
    const DWORD style = extended ? Dword(base + 12) : Dword(base);
    const size_t countOffset = extended ? 16 : 8;
    const WORD count = Word(base + countOffset);

    // The header: menu, class, title, font.
    const BYTE* p = base + (extended ? 26 : 18);
    p = NameOrOrdinal(p, nullptr);
    p = NameOrOrdinal(p, nullptr);
    p = NameOrOrdinal(p, nullptr);
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        p += extended ? 6 : 2;
        p = NameOrOrdinal(p, nullptr);
    }
    const BYTE* const headerEnd = p;

    // The items, each kept as it is or taken out.
    struct Span {
        const BYTE* begin;
        const BYTE* end;
    };
    std::vector<Span> kept;
    int previousId = -1;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* item = AlignDword(base, p);
        // The extended form has a help id first and a 32-bit control id.
        const BYTE* const at = item + (extended ? 12 : 8);  // x, y, cx, cy, id
        const DWORD itemStyle = Dword(item + (extended ? 8 : 0));
        const int x = static_cast<short>(Word(at)), y = static_cast<short>(Word(at + 2));
        const int cx = static_cast<short>(Word(at + 4)), cy = static_cast<short>(Word(at + 6));
        const UINT id = extended ? Dword(at + 8) : Word(at + 8);
        p = at + (extended ? 12 : 10);
        std::u16string className, title;
        p = NameOrOrdinal(p, &className);
        p = NameOrOrdinal(p, &title);
        const WORD extra = Word(p);
        // The creation data: its size counts its own word in the older form.
        p += 2 + (extended ? extra : (extra >= 2 ? extra - 2 : 0));
        CLSID clsid;
        if (!className.empty() && className[0] == u'{' && SUCCEEDED(CLSIDFromString(className.c_str(), &clsid))) {
            _AFX_OCC_DIALOG_INFO::ItemInfo info;
            info.clsid = clsid;
            info.nID = id;
            info.dwStyle = itemStyle;
            info.rect.SetRect(x, y, x + cx, y + cy);
            info.strText = CString(platform::Utf16ToAnsi(title).c_str());
            info.nPrevious = previousId;
            pOccDialogInfo->m_items.push_back(info);
        } else {
            kept.push_back({item, p});
        }
        previousId = static_cast<int>(id);
    }
    if (pOccDialogInfo->m_items.empty()) return pOrigTemplate;

    // The copy: the same header with the new count, then the items kept,
    // each on a DWORD boundary as before.
    std::vector<BYTE>& out = pOccDialogInfo->m_newTemplate;
    out.assign(base, headerEnd);
    out[countOffset] = static_cast<BYTE>(kept.size() & 0xFF);
    out[countOffset + 1] = static_cast<BYTE>(kept.size() >> 8);
    for (const Span& span : kept) {
        while (out.size() % 4 != 0) out.push_back(0);
        out.insert(out.end(), span.begin, span.end);
    }
    return reinterpret_cast<const DLGTEMPLATE*>(out.data());
}

void COccManager::PostCreateDialog(_AFX_OCC_DIALOG_INFO* pOccDialogInfo) {
    if (pOccDialogInfo == nullptr) return;
    pOccDialogInfo->m_items.clear();
    pOccDialogInfo->m_newTemplate.clear();
}

BOOL COccManager::CreateDlgControls(CWnd* pWndParent, LPCSTR lpszResourceName, _AFX_OCC_DIALOG_INFO* pOccDialogInfo) {
    void* lpResource = nullptr;
    if (lpszResourceName != nullptr) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
        HRSRC hResource = ::FindResourceA(hInst, lpszResourceName, RT_DLGINIT);
        if (hResource != nullptr) lpResource = ::LockResource(::LoadResource(hInst, hResource));
    }
    return CreateDlgControls(pWndParent, lpResource, pOccDialogInfo);
}

BOOL COccManager::CreateDlgControls(CWnd* pWndParent, void* lpResource, _AFX_OCC_DIALOG_INFO* pOccDialogInfo) {
    if (pWndParent == nullptr || pOccDialogInfo == nullptr) return FALSE;
    for (const _AFX_OCC_DIALOG_INFO::ItemInfo& item : pOccDialogInfo->m_items) {
        // The control's persistent state among the DLGINIT records.
        const BYTE* data = nullptr;
        DWORD length = 0;
        bool storage = false;
        for (const BYTE* p = static_cast<const BYTE*>(lpResource); p != nullptr && Word(p) != 0;) {
            const WORD nIDC = Word(p), nMsg = Word(p + 2);
            const DWORD nLen = Dword(p + 4);
            if (nIDC == item.nID && (nMsg == WM_OCC_LOADFROMSTREAM || nMsg == WM_OCC_LOADFROMSTORAGE)) {
                data = p + 8;
                length = nLen;
                storage = nMsg == WM_OCC_LOADFROMSTORAGE;
            }
            p += 8 + nLen;
        }
        CRect rect = item.rect;
        ::MapDialogRect(pWndParent->m_hWnd, &rect);
        CWnd* pWndCtrl = new CWnd;
        std::unique_ptr<CMemFile> file;
        if (data != nullptr) file = std::make_unique<CMemFile>(const_cast<BYTE*>(data), static_cast<UINT>(length));
        const LPCSTR text = item.strText.IsEmpty() ? nullptr : static_cast<LPCSTR>(item.strText);
        const BOOL created =
            pWndCtrl->CreateControl(item.clsid, text, item.dwStyle, rect, pWndParent, item.nID, file.get(), storage);
        if (file) file->Detach();  // the resource's bytes stay the module's
        if (!created) {
            delete pWndCtrl;
            return FALSE;
        }
        pWndCtrl->m_pCtrlSite->m_bAutoDeleteWndCtrl = TRUE;
        // Its place in the tab order is the template's.
        HWND hWndAfter = item.nPrevious < 0 ? HWND_TOP : ::GetDlgItem(pWndParent->m_hWnd, item.nPrevious);
        if (hWndAfter != nullptr)
            ::SetWindowPos(pWndCtrl->m_hWnd, hWndAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return TRUE;
}
