// The standard buttons: which template buttons a dialog converts, the look
// each button type gets (colours, image lists, flags, and the faces as
// pixels), the standard arrow images and the link look.
#include "DialogTestSupport.h"

#include <Button2.h>
#include <ButtonLink.h>
#include <OwnerDrawDlg.h>
#include <uisupport/testing/ButtonPicture.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dlgtest::TestModule;

using uisupport::testing::ButtonPicture;

class Button2Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = std::make_unique<COwnerDrawDlg>(IDD_CONTROLS, nullptr, TestModule());
        m_dialog->SetVideoContext("intro");
        ASSERT_TRUE(m_dialog->Create(nullptr));
        m_dialog->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override {
        m_dialog->DestroyWindow();
        platform::testing::PumpUntilIdle();
    }
    CButton2* Button(int id) const {
        CWnd* object = CWnd::FromHandlePermanent(::GetDlgItem(m_dialog->m_hWnd, id));
        return object != nullptr && object->IsKindOf(RUNTIME_CLASS(CButton2)) ? static_cast<CButton2*>(object)
                                                                               : nullptr;
    }
    std::unique_ptr<COwnerDrawDlg> m_dialog;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGroupBlue = RGB(0, 0, 192);
constexpr COLORREF kPaleDisabled = PALETTERGB(212, 191, 170);

TEST_F(Button2Test, EachButtonTypeGetsItsDefaultLook) {
    struct Case {
        int id;
        COLORREF text;          // normal state
        COLORREF disabledText;  // state 4
        bool glyphs;            // image list 0
        bool face;              // image list 1
        DWORD flags;
    } const cases[] = {
        {IDOK, kWhite, kWhite, false, true, 0},
        {IDCANCEL, kWhite, kWhite, false, true, 0},
        {IDC_PUSHLIKE, kWhite, kWhite, false, true, 0},
        {IDC_CHECK, kBlack, kPaleDisabled, true, false, CButton1::FlagSizeToContent},
        {IDC_RADIO, kBlack, kPaleDisabled, true, false, CButton1::FlagSizeToContent},
        // Three-state boxes keep the engine's own look.
        {IDC_THREESTATE, PALETTERGB(0, 0, 0), kPaleDisabled, false, false, 0},
        {IDC_GROUP, kGroupBlue, kGroupBlue, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        CButton2* button = Button(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateNormal), c.text);
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateHover), c.text);
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateDisabled), c.disabledText);
        EXPECT_EQ(button->GetImageList(0) != nullptr, c.glyphs);
        EXPECT_EQ(button->GetImageList(1) != nullptr, c.face);
        EXPECT_EQ(button->GetFlags(), c.flags);
    }
    // The check box and the radio button have different glyph strips.
    EXPECT_NE(Button(IDC_CHECK)->GetImageList(0), Button(IDC_RADIO)->GetImageList(0));
    EXPECT_EQ(Button(IDC_CHECK)->GetImageList(0)->GetImageCount(), 3);
    EXPECT_EQ(Button(IDOK)->GetImageList(1)->GetImageCount(), 4);
}

TEST_F(Button2Test, FacesShowAsPixels) {
    // A push button and a push-like check box draw the red face with white
    // text; a check box draws no face at all.
    for (int id : {IDOK, IDC_PUSHLIKE}) {
        ButtonPicture picture(*Button(id));
        EXPECT_GT(picture.CountReddish(), picture.Area() / 2) << id;
        EXPECT_GT(picture.Count(kWhite), 0) << id;
    }
    ButtonPicture check(*Button(IDC_CHECK));
    EXPECT_EQ(check.CountReddish(), 0);
    EXPECT_GT(check.Count(ButtonPicture::kPaper), check.Area() / 3);
}

TEST_F(Button2Test, OnlyPlainButtonsAreConverted) {
    // The owner-drawn button stays as it is, and a second conversion of a
    // CButton2 is refused, as is a window of another class.
    HWND drawn = ::GetDlgItem(m_dialog->m_hWnd, IDC_OWNERDRAWN);
    EXPECT_EQ(CWnd::FromHandlePermanent(drawn), nullptr);
    EXPECT_EQ(CButton2::SubclassIfYouCan(CWnd::FromHandle(drawn), FALSE), nullptr);
    EXPECT_EQ(CButton2::SubclassIfYouCan(Button(IDOK), FALSE), nullptr);
    EXPECT_EQ(CButton2::SubclassIfYouCan(CWnd::FromHandle(::GetDlgItem(m_dialog->m_hWnd, IDC_FIELD)), FALSE),
              nullptr);
    EXPECT_EQ(CButton2::SubclassIfYouCan(nullptr, FALSE), nullptr);
}

TEST_F(Button2Test, ButtonsCreatedAtRunTimeGetTheirDefaults) {
    CButton2 button;
    ASSERT_TRUE(button.Create("Later", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 150, 90, 170), m_dialog.get(),
                              3000));
    EXPECT_EQ(button.GetStateColor(CButton1::PartText, CButton1::StateNormal), kBlack);
    EXPECT_NE(button.GetImageList(0), nullptr);
    EXPECT_EQ(button.GetFlags(), DWORD(CButton1::FlagSizeToContent));
    button.DestroyWindow();
}

TEST_F(Button2Test, StandardImagesReplaceTheFace) {
    CButton2* button = Button(IDCANCEL);
    CImageList* face = button->GetImageList(1);
    for (int unknown : {2, -1, 1000})
        EXPECT_FALSE(button->SetStandardImage(static_cast<CButton2::STD_IMAGE>(unknown))) << unknown;
    EXPECT_EQ(button->GetImageList(1), face);
    EXPECT_EQ(button->GetFlags(), 0u);

    ASSERT_TRUE(button->SetStandardImage(CButton2::STD_IMAGE_MOVE_DOWN));
    EXPECT_EQ(button->GetImageList(1), nullptr);
    ASSERT_NE(button->GetImageList(0), nullptr);
    EXPECT_EQ(button->GetImageList(0)->GetImageCount(), 4);
    EXPECT_EQ(button->GetFlags(), DWORD(CButton1::FlagSizeToContent | CButton1::FlagNoText));
    // The 42 x 42 arrow plus the engine's margins.
    EXPECT_EQ(dlgtest::ClientSize(button), CSize(48, 46));
    // Up and down are different images.
    CButton2* other = Button(IDOK);
    ASSERT_TRUE(other->SetStandardImage(CButton2::STD_IMAGE_MOVE_UP));
    EXPECT_NE(other->GetImageList(0), button->GetImageList(0));
}

TEST_F(Button2Test, LinkLookOnAPushButton) {
    CButton2* button = Button(IDCANCEL);
    CSharedFontMgr fonts;
    CButtonLink::ConfigureLinkAppearnce(fonts, button);
    EXPECT_EQ(button->GetImageList(1), nullptr);
    EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateDisabled), RGB(0, 0, 204));
    EXPECT_EQ(button->GetFlags() & 0x60u, 0x60u);
    LOGFONT logFont{};
    CFont* font = button->GetFont();
    ASSERT_NE(font, nullptr);
    font->GetLogFont(&logFont);
    EXPECT_TRUE(logFont.lfUnderline);
    EXPECT_EQ(logFont.lfHeight, 16);
    EXPECT_EQ(button->SetCursor(nullptr), ::LoadCursorA(nullptr, IDC_HAND));
    ButtonPicture picture(*button);
    EXPECT_EQ(picture.CountReddish(), 0);
    button->SetFont(nullptr, FALSE);  // the font goes with `fonts`
}

TEST_F(Button2Test, LinkButtonsBoundOrCreated) {
    CButtonLink created;
    ASSERT_TRUE(created.Create("Visit", WS_CHILD | WS_VISIBLE, CRect(10, 150, 90, 170), m_dialog.get(), 3001));
    EXPECT_EQ(created.GetImageList(1), nullptr);
    EXPECT_EQ(created.GetStateColor(CButton1::PartText, CButton1::StateNormal), RGB(0, 0, 204));
    created.DestroyWindow();

    CButtonLink link;
    HWND hwnd = ::CreateWindowExA(0, "BUTTON", "Site", WS_CHILD | WS_VISIBLE, 10, 150, 80, 20, m_dialog->m_hWnd,
                                  nullptr, TestModule(), nullptr);
    ASSERT_TRUE(link.SubclassWindow(hwnd));
    EXPECT_EQ(link.GetImageList(1), nullptr);
    EXPECT_EQ(link.GetStateColor(CButton1::PartText, CButton1::StateNormal), RGB(0, 0, 204));
    link.DestroyWindow();
}

}  // namespace
