// What the front end's editor tests share: the editor library's test
// environment (a registry in which the rich-text control is found, OLE and
// the control container, a visible top-level window) with a test host
// registered, and rich-text editors made in that window the way the pool
// makes them, but visible, each below the one before.
#pragma once
#include <gtest/gtest.h>

#include <afxwin.h>

#include "EditTestSupport.h"
#include "TestEditHost.h"

#include "RichQlt.h"
#include "RichTextEditorQlt.h"

#include <memory>
#include <vector>

class RichTextEditorTest : public EditEnvironmentTest {
protected:
    void DestroyControls() override {
        for (auto& editor : editors_)
            if (editor->m_hWnd) editor->DestroyWindow();
        editors_.clear();
    }

    // A new editor with the flags: a visible child of the test window,
    // 400 x 100 pixels.
    CRichTextEditor_QLT& MakeEditor(IRichTextEditor::FLAGS flags = IRichTextEditor::FLAGS_NONE,
                                    IRichTextEditor::CEventTarget* pTarget = nullptr) {
        auto editor = std::make_unique<CRichTextEditor_QLT>(flags, pTarget);
        const int row = static_cast<int>(editors_.size());
        EXPECT_TRUE(editor->CreateEx(WS_EX_CONTROLPARENT, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                     CRect(10, 10 + 110 * row, 410, 110 + 110 * row), &parent_,
                                     1 + static_cast<UINT>(row)));
        platform::testing::PumpUntilIdle(200);
        editors_.push_back(std::move(editor));
        return *editors_.back();
    }

    // A multi-line editor holding the plain text.
    CRichTextEditor_QLT& EditorWith(const char* text, IRichTextEditor::FLAGS flags = IRichTextEditor::FLAGS_NONE) {
        CRichTextEditor_QLT& editor = MakeEditor(flags);
        editor.SetText(IRichTextEditor::FORMAT_ASCII, text, CCharRange::rangeAll);
        return editor;
    }

    edit_test::TestEditHost host_;
    std::vector<std::unique_ptr<CRichTextEditor_QLT>> editors_;
};
