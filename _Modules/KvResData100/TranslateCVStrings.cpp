// The CV wording of texts, menus and windows.
#include "TranslateCVStrings.h"

#include "Variant.h"

#include <uisupport/WindowsResource.h>

#include <afxwin.h>

namespace {

// The product family's name and the CV edition's own name for it.
const char kFamilyName[] = "CV Desk";
const char kEditionName[] = "CV Desk International";

CString SubstLine(CString text) {
    static const struct {
        const char* from;
        const char* to;
    } kWords[] = {
        {kFamilyName, kEditionName}, {"Resume", "CV"},       {"resume", "CV"},         {".rsm", ".cv"},
        {"R&SM", "&CV"},             {"Color", "Colour"},    {"C&olor", "C&olour"},
    };
    for (const auto& word : kWords) text.Replace(word.from, word.to);
    return text;
}

bool Enabled() { return CVariant::IsFeatureEnabled(CVariant::featureCVWording) != FALSE; }

}  // namespace

CString CTranslateCVStrings::ApplyCVWording(LPCSTR text, UINT flags) {
    CString source(text ? text : "");
    if (!(flags & flagTemplateString)) return SubstLine(source);
    // A document-template string: every line but the file-type identifier,
    // each line followed by "\n" again.
    CString result;
    int line = 0;
    for (int start = 0; start < source.GetLength(); ++line) {
        int end = source.Find('\n', start);
        if (end < 0) end = source.GetLength();
        const CString part = source.Mid(start, end - start);
        result += (line == 5 ? part : SubstLine(part)) + "\n";
        start = end + 1;
    }
    return result;
}

CString CTranslateCVStrings::Subst(LPCSTR text, UINT flags) {
    if (!Enabled()) return CString(text ? text : "");
    return ApplyCVWording(text, flags);
}

void CTranslateCVStrings::Translate(CString* text, UINT flags) {
    if (!text || !Enabled()) return;
    *text = Subst(*text, flags);
}

void CTranslateCVStrings::Translate(CMenu* menu, BOOL recursive) {
    if (!menu || !menu->GetSafeHmenu() || !Enabled()) return;
    const int count = menu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        CMenu* popup = menu->GetSubMenu(i);
        if (popup && recursive) {
            Translate(popup, recursive);
            continue;
        }
        char buffer[1024] = "";
        if (menu->GetMenuString(i, buffer, sizeof buffer, MF_BYPOSITION) <= 0) continue;
        CString changed = Subst(buffer, 0);
        if (changed == buffer) continue;
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
        const UINT_PTR id = popup ? reinterpret_cast<UINT_PTR>(popup->GetSafeHmenu()) : menu->GetMenuItemID(i);
        menu->ModifyMenu(i, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                                 (popup ? MF_POPUP : 0),
                          id, changed);
    }
}

void CTranslateCVStrings::Translate(CWnd* window, BOOL recursive) {
    if (!window || !window->GetSafeHwnd() || !Enabled()) return;
    CString text;
    window->GetWindowText(text);
    CString changed = Subst(text, 0);
    if (changed != text) window->SetWindowText(changed);
    if (!recursive) return;
    for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        Translate(child, recursive);
}

int CTranslateCVStrings::MessageBoxA(const CWindowsResource& text, UINT captionId, UINT type, UINT helpId) {
    CString message;
    message.LoadString(text.GetInstanceHandle(), text.GetID());
    CString caption;
    if (captionId) caption.LoadString(text.GetInstanceHandle(), captionId);
    return MessageBoxA(Subst(message, 0), caption, type, helpId);
}

int CTranslateCVStrings::MessageBoxA(LPCSTR text, LPCSTR /*caption*/, UINT type, UINT helpId) {
    return AfxMessageBox(text, type, helpId);
}
