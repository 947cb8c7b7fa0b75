// The Renderer View on an editor: the copy's paragraph properties in the
// text box as the caret moves, editing commands and the context menu on the
// copy, the layout dump of every paragraph, a cancelled dump that writes
// nothing, and an empty editor's empty box and empty dump.
#include "TestEditHost.h"

#include "RenderingTestDlg.h"
#include "RichMenus.h"
#include "RichQltContainer.h"
#include "resource.h"

#include <platform/test_paths.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Three paragraphs of different layouts.
const char kDocument[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 "
    "\\pard\\qc\\li720\\fi-360\\tx1440 First\\par "
    "\\pard\\qr\\ri360\\tqr\\tx4320\\tqc\\tx2880 Second\\par "
    "\\pard\\qj\\brdrb\\brdrs Third}";

std::string Expected(int paragraph) {
    switch (paragraph) {
    case 0:
        return "Paragraph 0 at (10, 20)\nAlignment: centre\nLeft indent: 720\nFirst-line indent: -360\n"
               "Right indent: 0\nSpace before: 0\nSpace after: 0\nLine spacing: 0\nBorder: 0\nTab stops: 1\n"
               "  1440 left\n";
    case 1:
        return "Paragraph 1 at (10, 20)\nAlignment: right\nLeft indent: 0\nFirst-line indent: 0\n"
               "Right indent: 360\nSpace before: 0\nSpace after: 0\nLine spacing: 0\nBorder: 0\nTab stops: 2\n"
               "  2880 centre\n  4320 right\n";
    default:
        return "Paragraph 2 at (10, 20)\nAlignment: justified\nLeft indent: 0\nFirst-line indent: 0\n"
               "Right indent: 0\nSpace before: 0\nSpace after: 0\nLine spacing: 0\nBorder: 8\nTab stops: 0\n";
    }
}

std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class RenderingTestDlgTest : public EditorTest {
protected:
    void DestroyControls() override {
        if (dialog_) {
            if (dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
            dialog_.reset();
        }
        platform::testing::ClearMessageBoxAnswers();
        EditorTest::DestroyControls();
    }

    // The view on the source editor, probed at (10, 20).
    CRenderingTestDlg& Open(CRichQlt& source) {
        dialog_ = std::make_unique<CRenderingTestDlg>(&source, CPoint(10, 20), &parent_);
        EXPECT_TRUE(dialog_->Create(&parent_));
        dialog_->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle(300);
        return *dialog_;
    }
    CRichQlt& Copy() {
        auto* container = static_cast<CRichQltContainer*>(CWnd::FromHandlePermanent(
            platform::testing::FindWindowById(dialog_->GetSafeHwnd(), 100)));
        EXPECT_NE(container, nullptr);
        return *container->GetRichQlt();
    }
    std::string Box() {
        CString text;
        dialog_->GetDlgItemText(IDC_RENDERING_TEXT, text);
        return text.GetString();
    }
    void SaveDump() {
        dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RENDERING_SAVE_DUMP, BN_CLICKED),
                             reinterpret_cast<LPARAM>(dialog_->GetDlgItem(IDC_RENDERING_SAVE_DUMP)->GetSafeHwnd()));
        platform::testing::PumpUntilIdle(200);
    }

    std::unique_ptr<CRenderingTestDlg> dialog_;
};

TEST_F(RenderingTestDlgTest, TheBoxShowsTheCopysCurrentParagraphAndCommandsWorkOnTheCopy) {
    CRichQlt& source = Editor();
    source.SetFText(kDocument);
    Open(source);
    EXPECT_EQ(Box(), WithCrLf(Expected(0)));
    // The copy holds the source's text, in its own control.
    EXPECT_EQ(Copy().numParagraphs(), 3);
    EXPECT_NE(Copy().GetSafeHwnd(), source.GetSafeHwnd());

    // A change notification of the container, with the view's code or the
    // container's own, shows the paragraph the caret is in now.
    NMHDR change{dialog_->GetDlgItem(100)->GetSafeHwnd(), 100, 100};
    for (UINT code : {100u, static_cast<UINT>(CRichQltContainer::NOTIFY_CHANGE)}) {
        change.code = code;
        Copy().SetSel(0, 0);
        dialog_->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&change));
        ASSERT_EQ(Box(), WithCrLf(Expected(0))) << code;
        Copy().SetSel(Copy().TextLength(), Copy().TextLength());
        dialog_->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&change));
        EXPECT_EQ(Box(), WithCrLf(Expected(2))) << code;
    }
    change.code = 100;

    // Editing commands sent to the dialog work on the copy.
    dialog_->SendMessage(WM_COMMAND, ID_QLT_ALIGN_LEFT, 0);
    dialog_->SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&change));
    std::string left = Expected(2);
    left.replace(left.find("justified"), 9, "left");
    EXPECT_EQ(Box(), WithCrLf(left));
    source.SetSel(-1, -1);
    EXPECT_EQ(source.GetAlignment(), CQLT32_Emulator::QLT_PARAGRAPH_JUSTIFY) << "the source is left alone";
    platform::testing::PumpUntilIdle(500);
    const std::string picture = platform::testing::BuildPath("KVEDIT98_PICTURES", "/renderer-view.png");
    EXPECT_TRUE(platform::testing::SaveWindowPng(dialog_->GetSafeHwnd(), picture));
}

TEST_F(RenderingTestDlgTest, TheDumpHoldsEveryParagraphAndACancelledOneWritesNothing) {
    CRichQlt& source = Editor();
    source.SetFText(kDocument);
    Open(source);
    const std::filesystem::path dump = dir_ / "layout.txt";

    platform::testing::PushFileDialogCancel();
    SaveDump();
    EXPECT_FALSE(std::filesystem::exists(dump));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Dump.txt"));

    platform::testing::PushFileDialogAnswer(dump.string());
    SaveDump();
    EXPECT_EQ(ReadFile(dump), Expected(0) + "\n\n" + Expected(1) + "\n\n" + Expected(2) + "\n\n");
}

TEST_F(RenderingTestDlgTest, AnEmptyEditorGivesAnEmptyBoxAndAnEmptyDump) {
    CRichQlt& source = Editor();
    source.ClearAll();
    Open(source);
    EXPECT_EQ(Box(), "");
    const std::filesystem::path dump = dir_ / "empty.txt";
    platform::testing::PushFileDialogAnswer(dump.string());
    SaveDump();
    ASSERT_TRUE(std::filesystem::exists(dump));
    EXPECT_EQ(std::filesystem::file_size(dump), 0u);
}

TEST_F(RenderingTestDlgTest, TheContextMenuIsTheCopysAndGoesAfterwards) {
    CRichQlt& source = Editor();
    source.SetFText(kDocument);
    Open(source);
    static CMenuRichContext* copyMenu;
    static bool shownWasTheCopys;
    static int shownItems;
    copyMenu = &Copy().GetMenuRichContext();
    shownWasTheCopys = false;
    shownItems = -1;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        const HWND popup = platform::testing::FindWindowByClass("#32768");
        if (!popup || !::IsWindowVisible(popup)) return;
        ::KillTimer(nullptr, id);
        const HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0));
        shownWasTheCopys = menu != nullptr && menu == copyMenu->GetSafeHmenu();
        shownItems = menu ? ::GetMenuItemCount(menu) : 0;
        ::EndMenu();
    });
    dialog_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Copy().GetSafeHwnd()), MAKELPARAM(100, 100));
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(shownWasTheCopys);
    EXPECT_GT(shownItems, 0);
    EXPECT_EQ(copyMenu->GetSafeHmenu(), nullptr) << "destroyed once closed";
}
