// What the rich-text field tests share: the dialog of their resource
// script with a combo of job titles and a multi-line summary field, both on
// one command router and exchanging their text with two rich-text values;
// a combo that records the lists it shows and answers each with a step of
// the test; and reading a field's text and format.
#pragma once
#include <gtest/gtest.h>

#include <afxwin.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include "KvCharFormat2.h"
#include "OwnerDrawDlg.h"
#include "RTFPlus.h"
#include "RichTextComboBox.h"
#include "RichTextEditorTestSupport.h"
#include "RichTextField.h"
#include "RichTextField_test_ids.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace field_test {

// A key pressed and released as the keyboard gives it, left in the input
// queue for whichever message loop runs next (so that the dialog's loop
// offers it to PreTranslateMessage).
inline void QueueKey(UINT vk) {
    platform::user::InjectKey(vk, true);
    platform::user::InjectKey(vk, false);
}

// A left click at the middle of the window, left in the input queue.
inline void QueueClick(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    const POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    platform::user::InjectMouseMove(at);
    platform::user::InjectMouseButton(VK_LBUTTON, true, at);
    platform::user::InjectMouseButton(VK_LBUTTON, false, at);
}

// Each list it opens is recorded (its item texts) and, once the menu waits
// for input, handed to the next answer; without one the list is closed
// with Escape.
class CRecordingCombo : public CRichTextEditor_ComboBox {
public:
    using Answer = std::function<void(HWND menuWindow)>;
    using CRichTextEditor_ComboBox::CRichTextEditor_ComboBox;
    using CRichTextEditor_ComboBox::GetButtonRect;
    using CRichTextEditor_ComboBox::GetEditRect;

    std::vector<std::vector<std::string>> lists;
    std::vector<Answer> answers;

    CWnd& Button() { return m_button; }

    // Chooses the entry with the arrow keys and Enter.
    static Answer Choose(int index) {
        return [index](HWND) {
            for (int i = 0; i <= index; ++i) QueueKey(VK_DOWN);
            QueueKey(VK_RETURN);
        };
    }

protected:
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    DECLARE_MESSAGE_MAP()

public:
    bool answered_ = true;
};

// The dialog of the test resource script.  Shown modally it runs one step
// of its script each time its loop is idle and ends when they run out.
class CFieldsDlg : public COwnerDrawDlg {
public:
    using Step = std::function<void(CFieldsDlg&)>;
    static constexpr int kScriptEnded = 999;

    explicit CFieldsDlg(CWnd* pParent, int bReadOnlyTitle = FALSE)
        : COwnerDrawDlg(IDD_RICHTEXT_FIELDS, pParent, ::GetModuleHandleA(nullptr)),
          title(&router, bReadOnlyTitle),
          summary(IRichTextEditor::FLAGS_NONE, &router) {}

    CRichTextEditor_CmdRouter router;
    CRecordingCombo title;
    CRichTextEditor summary;
    CRTFPlus titleValue;
    CRTFPlus summaryValue;
    std::vector<Step> steps;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        COwnerDrawDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FIELDS_TITLE, title);
        DDX_Control(pDX, IDC_FIELDS_SUMMARY, summary);
        DDX_CRichTextEditor_ComboBox(pDX, IDC_FIELDS_TITLE, titleValue);
        DDX_RichTextEditor(pDX, IDC_FIELDS_SUMMARY, summaryValue);
    }

    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    size_t next_ = 0;
};

// A character format of a face and a height in twips, optionally bold.
inline CKvCharFormat2 Format(const char* face, int height, bool bold = false) {
    CKvCharFormat2 cf;
    cf.SetFaceName(CTriStateString(face));
    cf.SetHeight(CTriStateInt(height));
    if (bold) cf.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    return cf;
}

// The RTF of the plain text in the format, as the control writes it.
inline CString RTFOf(const char* text, const CKvCharFormat2& cf) {
    CRTFPlus value;
    value.SetDefaultCharFormat(cf);
    value.SetASCII(text);
    return value.GetRTF();
}

inline CKvCharFormat2 FormatOf(IRichTextEditor& editor, const CCharRange& range = CCharRange::rangeAll) {
    CKvCharFormat2 cf;
    editor.GetCharFormat(&cf, range);
    return cf;
}

inline std::string TextOf(IRichTextEditor& editor) {
    return static_cast<const char*>(editor.GetText(IRichTextEditor::FORMAT_ASCII, CCharRange::rangeAll));
}

inline bool IsBold(const CKvCharFormat2& cf) {
    const CTriStateBOOL bold = cf.GetEffect(CKvCharFormatBase::EFFECT_BOLD);
    return bold.IsDefined() && bold.GetValue();
}

// Whether the call throws the class library's exception E (which is then
// deleted, as a handler does).
template <class E, class F>
bool Throws(F call) {
    try {
        call();
    } catch (E* e) {
        e->Delete();
        return true;
    }
    return false;
}

inline std::string FaceOf(const CKvCharFormat2& cf) {
    return static_cast<const char*>(cf.GetFaceName().GetString());
}

}  // namespace field_test

class RichTextFieldTest : public RichTextEditorTest {
protected:
    void DestroyControls() override {
        if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
        dialog_.reset();
        RichTextEditorTest::DestroyControls();
    }

    // The dialog made modeless over the test window, its values loaded.
    field_test::CFieldsDlg& OpenDialog(const CRTFPlus& title = CRTFPlus(), const CRTFPlus& summary = CRTFPlus()) {
        dialog_ = std::make_unique<field_test::CFieldsDlg>(&parent_);
        dialog_->titleValue = title;
        dialog_->summaryValue = summary;
        EXPECT_TRUE(dialog_->Create(&parent_));
        platform::testing::PumpUntilIdle(300);
        return *dialog_;
    }

    std::unique_ptr<field_test::CFieldsDlg> dialog_;
};
