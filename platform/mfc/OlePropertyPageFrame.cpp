// OleCreatePropertyFrame: the modal frame that shows property pages (one
// tab each) over a set of objects, with OK, Cancel and Apply.  Each page is
// created from its class, given a page site and the objects, and activated
// when its tab is first shown.
#include <afxctl.h>
#include <commctrl.h>

#include <platform/com/ComObject.h>
#include <platform/text.h>

#include "DialogTemplateWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Builds a modal dialog from a template made in memory and hosts property pages in it. The pages
// are created and given their site and objects before the dialog exists, because the largest page
// sets the frame's size. The frame activates a page when it is first shown, and OK or Apply asks
// the dirty ones to apply. A page reports changes through its PageSite, which points back to the
// frame without owning it. After the modal loop the pages give up objects and site before their
// release.
constexpr int kTabId = 0x3020;
constexpr int kApplyId = 0x3021;
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kTabHeight = 24;

class PropertyFrame;

// The frame's side of one page.
class PageSite final : public platform::com::ComObject<IPropertyPageSite> {
public:
    PageSite(PropertyFrame* frame, LCID lcid) : frame_(frame), lcid_(lcid) {}
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLocaleID) override {
        if (pLocaleID == nullptr) return E_POINTER;
        *pLocaleID = lcid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** ppUnk) override {
        if (ppUnk != nullptr) *ppUnk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override { return S_FALSE; }
    // A page may hold its site longer than the frame lives, so the back pointer is cut;
    // OnStatusChange then does nothing.
    void Detach() { frame_ = nullptr; }

private:
    PropertyFrame* frame_;
    LCID lcid_;
};

// Copies share the two pointers without adding references, so the vector's copy takes over what
// the local one held, and ReleasePages lets go once. active means that Activate succeeded, not
// that the page is visible.
struct Page {
    IPropertyPage* page = nullptr;
    PageSite* site = nullptr;
    SIZE size{0, 0};
    CString title;
    bool active = false;
};

class PropertyFrame final : public CDialog {
public:
    explicit PropertyFrame(std::vector<Page>& pages) : pages_(pages) {}

    // A clean report is ignored, since another page may still be dirty; the Apply button is
    // disabled only after ApplyAll succeeds.
    void OnPageStatus(DWORD dwFlags) {
        if ((dwFlags & PROPPAGESTATUS_DIRTY) && m_hWnd != nullptr) ::EnableWindow(::GetDlgItem(m_hWnd, kApplyId), TRUE);
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        LONG width = 0, height = 0;
        for (const Page& p : pages_) {
            width = std::max(width, p.size.cx);
            height = std::max(height, p.size.cy);
        }
        // Pages of 300 by 200 and 250 by 220 give 300 by 220. The lower limit, 3 * 75 + 2 * 7 =
        // 239, makes room for the three buttons.
        width = std::max<LONG>(width, 3 * kButtonWidth + 2 * kMargin);
        const bool tabs = pages_.size() > 1;
        const int top = kMargin + (tabs ? kTabHeight : 0);
        // For that example with tabs, top is 7 + 24 = 31, the page rectangle runs from (7, 31) to
        // (307, 251), and the client area is 314 by 288.
        pageRect_ = CRect(kMargin, top, kMargin + width, top + height);
        const int clientWidth = width + 2 * kMargin;
        const int clientHeight = pageRect_.bottom + 2 * kMargin + kButtonHeight;
        CRect frame(0, 0, clientWidth, clientHeight);
        ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
        const int buttonTop = clientHeight - kMargin - kButtonHeight;
        const int ids[] = {IDOK, IDCANCEL, kApplyId};
        for (int i = 0; i < 3; ++i) {
            // With a client width of 314 the buttons start at 75, 154 and 232: right-aligned, with
            // gaps of 4 and 3 because 7 / 2 is cut to 3.
            const int left = clientWidth - kMargin - (3 - i) * kButtonWidth - (2 - i) * kMargin / 2;
            ::MoveWindow(::GetDlgItem(m_hWnd, ids[i]), left, buttonTop, kButtonWidth, kButtonHeight, FALSE);
        }
        HWND tab = ::GetDlgItem(m_hWnd, kTabId);
        if (tab != nullptr) {
            ::MoveWindow(tab, kMargin / 2, kMargin / 2, clientWidth - kMargin, pageRect_.bottom + kMargin / 2, FALSE);
            for (size_t i = 0; i < pages_.size(); ++i) {
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(pages_[i].title));
                ::SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
            }
        }
        // Comes last because Activate is given pageRect_.
        ShowPage(0);
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        switch (LOWORD(wParam)) {
        case IDOK:
            if (ApplyAll()) EndDialog(IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(IDCANCEL); return TRUE;
        case kApplyId:
            if (ApplyAll()) ::EnableWindow(::GetDlgItem(m_hWnd, kApplyId), FALSE);
            return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
        }
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(kTabId) && header->code == TCN_SELCHANGE) {
            // With no tab selected the message returns -1, which becomes a huge index that
            // ShowPage ignores.
            ShowPage(static_cast<size_t>(::SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The pages' windows go before the frame's.
        if (message == WM_DESTROY) {
            for (Page& p : pages_) {
                if (p.active) p.page->Deactivate();
                p.active = false;
            }
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    void ShowPage(size_t index) {
        if (index >= pages_.size()) return;
        // current_ starts as the largest size_t, so no page is hidden the first time.
        if (current_ < pages_.size() && current_ != index && pages_[current_].active)
            pages_[current_].page->Show(SW_HIDE);
        Page& p = pages_[index];
        // A page left behind is hidden, not deactivated, so its unsaved edits survive a change of
        // tab. If Activate fails, it is tried again when the tab is next chosen.
        if (!p.active && SUCCEEDED(p.page->Activate(m_hWnd, &pageRect_, TRUE))) p.active = true;
        if (p.active) p.page->Show(SW_SHOW);
        current_ = index;
    }

    // Every changed page applies; FALSE (the frame stays) when one fails.
    bool ApplyAll() {
        for (Page& p : pages_) {
            // A page that was not activated has no controls the user could have changed. Pages
            // applied before a failing one stay applied.
            if (!p.active || p.page->IsPageDirty() != S_OK) continue;
            if (FAILED(p.page->Apply())) return false;
        }
        return true;
    }

    std::vector<Page>& pages_;
    CRect pageRect_;
    size_t current_ = static_cast<size_t>(-1);
};

HRESULT PageSite::OnStatusChange(DWORD dwFlags) {
    if (frame_ != nullptr) frame_->OnPageStatus(dwFlags);
    return S_OK;
}

void ReleasePages(std::vector<Page>& pages) {
    for (Page& p : pages) {
        if (p.page != nullptr) {
            // Objects and site are dropped explicitly, as the page may be referenced elsewhere and
            // outlive this Release.
            p.page->SetObjects(0, nullptr);
            p.page->SetPageSite(nullptr);
            p.page->Release();
        }
        if (p.site != nullptr) {
            p.site->Detach();
            p.site->Release();
        }
    }
    pages.clear();
}

}  // namespace

extern "C" HRESULT WINAPI OleCreatePropertyFrame(HWND hwndOwner, UINT, UINT, LPCOLESTR lpszCaption, ULONG cObjects,
                                                 LPUNKNOWN* ppUnk, ULONG cPages, LPCLSID pPageClsID, LCID lcid,
                                                 DWORD, LPVOID) {
    if ((cObjects != 0 && ppUnk == nullptr) || (cPages != 0 && pPageClsID == nullptr)) return E_POINTER;
    if (cPages == 0) return S_OK;
    // Declared before the frame, which keeps a reference to it, so the vector is destroyed later.
    std::vector<Page> pages;
    PropertyFrame frame(pages);
    for (ULONG i = 0; i < cPages; ++i) {
        Page p;
        HRESULT hr = CoCreateInstance(pPageClsID[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                      reinterpret_cast<void**>(&p.page));
        if (FAILED(hr)) {
            ReleasePages(pages);
            return hr;
        }
        p.site = new PageSite(&frame, lcid);
        p.page->SetPageSite(p.site);
        hr = p.page->SetObjects(cObjects, ppUnk);
        PROPPAGEINFO info{};
        info.cb = sizeof info;
        if (SUCCEEDED(hr)) hr = p.page->GetPageInfo(&info);
        if (FAILED(hr)) {
            // The half-prepared page joins the list so that ReleasePages frees it with the others.
            pages.push_back(p);
            ReleasePages(pages);
            return hr;
        }
        p.size = info.size;
        p.title = info.pszTitle != nullptr ? CString(info.pszTitle) : CString();
        CoTaskMemFree(info.pszTitle);
        CoTaskMemFree(info.pszDocString);
        CoTaskMemFree(info.pszHelpFile);
        pages.push_back(p);
    }

    CString caption = lpszCaption != nullptr ? CString(lpszCaption) : CString();
    // "Button" becomes "Button Properties"; an empty caption becomes "Properties".
    caption += caption.IsEmpty() ? "Properties" : " Properties";
    platform::mfc::DialogTemplateWriter w;
    const bool tabs = pages.size() > 1;
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The item count must match the Item calls below: three buttons, plus the tab control when
    // there are several pages. OnInitDialog replaces the sizes given here.
    w.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
             static_cast<WORD>(tabs ? 4 : 3), 200, 150, caption, 8, "MS Shell Dlg");
    w.Item(buttonStyle | BS_DEFPUSHBUTTON, 0, 0, 50, 14, IDOK, nullptr, 0x0080, "OK");
    w.Item(buttonStyle | BS_PUSHBUTTON, 0, 0, 50, 14, IDCANCEL, nullptr, 0x0080, "Cancel");
    w.Item(buttonStyle | BS_PUSHBUTTON | WS_DISABLED, 0, 0, 50, 14, kApplyId, nullptr, 0x0080, "&Apply");
    if (tabs) w.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 10, 10, kTabId, WC_TABCONTROLA, 0, "");
    // bytes has to last until DoModal has built the window from it.
    const std::vector<BYTE> bytes = w.Take();
    frame.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), CWnd::FromHandle(hwndOwner));
    const INT_PTR result = frame.DoModal();
    ReleasePages(pages);
    // OK and Cancel both count as success; -1 means the dialog could not be created.
    return result == -1 ? E_OUTOFMEMORY : S_OK;
}
