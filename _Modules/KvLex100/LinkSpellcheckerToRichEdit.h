// CLinkSpellcheckerToRichEdit: the spelling link to a class-library
// rich-edit control.  Marks are the red wavy underline, set and read
// through the control's text object model.
#pragma once
#include "LinkSpellchecker.h"

#include <functional>

class CRichEditCtrl;

class AFX_EXT_CLASS CLinkSpellcheckerToRichEdit : public CLinkSpellcheckerToEditor {
public:
    // The control is not owned.  The link is made on the control's thread:
    // calls from other threads (the background worker's) are carried out
    // there, since the control's document belongs to that thread.
    explicit CLinkSpellcheckerToRichEdit(CRichEditCtrl* pEdit);
    ~CLinkSpellcheckerToRichEdit() override;

    void DeselectAll() override;
    void GetSel(CHARRANGE& range) override;
    // The window text with each CR LF as a single LF.
    void GetText(CString& text) override;
    void MarkText(int start, int end, bool mark) override;
    bool IsMarked(int start, int end) override;
    bool Replace(int start, int end, const char* text) override;
    void EnableNotify(DWORD mask) override;
    void DisableNotify(DWORD mask) override;

    // The underline value of a mark: a wave in the red of the control's
    // underline colours.
    static constexpr LONG MARK_UNDERLINE = 0x58;

    CLinkSpellcheckerToRichEdit(const CLinkSpellcheckerToRichEdit&) = delete;
    CLinkSpellcheckerToRichEdit& operator=(const CLinkSpellcheckerToRichEdit&) = delete;

protected:
    CRichEditCtrl* m_pEdit;

private:
    void OnEditorThread(const std::function<void()>& call);

    HWND m_hCallWnd;  // a message-only window of the control's thread
};
