// The front end's default editor host: its answers, the one desktop device
// context it keeps, and editors made while it is the registered host.
#include <gtest/gtest.h>

#include "KvEdit98.h"
#include "KvEdit98Host.h"
#include <afxext.h>
#include "KvRichEdit100Module.h"
#include "RichQltContainer.h"
#include "RichTextEditorTestSupport.h"
#include "Ruler.h"

#include <platform/module.h>

TEST(KvEdit98HostTest, Answers) {
    CKvEdit98Host& host = CKvEdit98Host::GetHost();
    EXPECT_EQ(&host, &CKvEdit98Host::GetHost());
    ASSERT_NE(host.GetPalete(), nullptr);
    EXPECT_EQ(host.GetPalete()->GetSafeHandle(), ::GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(host.GetMeasurements(), CKvEditHost::measureInches);
    EXPECT_TRUE(host.EnableActiveAccessibility());
    EXPECT_TRUE(host.CompleteFilePath("resume.pwx", CVariant::fileType(2), TRUE).IsEmpty());
    for (const CKvEditHost::FEATURE feature : {CKvEditHost::featureColor, CKvEditHost::featureBullet,
                                               CKvEditHost::featurePicture, CKvEditHost::featureThesaurus})
        EXPECT_TRUE(host.IsFeatureEnabled(feature));
}

TEST(KvEdit98HostTest, OneDesktopDeviceContextForEveryCall) {
    CKvEdit98Host& host = CKvEdit98Host::GetHost();
    const HDC first = host.GetPrinterStateViewAsDC();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host.GetPrinterStateViewAsDC(), first);
    // A live device context of the screen.
    EXPECT_GT(::GetDeviceCaps(first, LOGPIXELSX), 0);
}

// Editors made while the default host is the registered one.
class KvEdit98HostEditorTest : public EditEnvironmentTest {
protected:
    void SetUp() override {
        EditEnvironmentTest::SetUp();
        CKvEdit98::SetHost(&CKvEdit98Host::GetHost());
    }
    void TearDown() override {
        EditEnvironmentTest::TearDown();
        CKvEdit98::SetHost(nullptr);
    }
    void DestroyControls() override {
        if (editor_.m_hWnd) editor_.DestroyWindow();
    }

    CRichTextEditor_QLT editor_{IRichTextEditor::FLAGS_NONE};
};

TEST_F(KvEdit98HostEditorTest, EditorsLayOutAgainstTheDesktopInInches) {
    ASSERT_TRUE(editor_.CreateEx(WS_EX_CONTROLPARENT, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100),
                                 &parent_, 1));
    EXPECT_EQ(editor_.GetRichQlt()->GetFormatDC(), CKvEdit98Host::GetHost().GetPrinterStateViewAsDC());
    ASSERT_NE(editor_.GetRichQltContainer()->GetRuler(), nullptr);
    EXPECT_TRUE(editor_.GetRichQltContainer()->GetRuler()->IsInches());
}

TEST(KvRichEdit100ModuleTest, InstanceHandleIsTheLibrarysOwn) {
    const HINSTANCE instance = CKvRichEdit100Module::GetInstanceHandle();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance, PlatformModuleFromAddress(reinterpret_cast<const void*>(&IRichTextEditor::IsRTF)));
    EXPECT_NE(instance, PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvEdit98::GetInstanceHandle)));
}

TEST(KvRichEdit100ModuleTest, TheLibraryIsInTheResourceChain) {
    const HINSTANCE instance = CKvRichEdit100Module::GetInstanceHandle();
    int found = 0;
    for (CDynLinkLibrary* p = AfxGetModuleState()->m_pDynLinkList; p; p = p->m_pNextDLL)
        if (p->m_hModule == instance && p->m_hResource == instance) ++found;
    EXPECT_EQ(found, 1);
    // Its run-time classes are found by name from outside.
    EXPECT_EQ(CRuntimeClass::FromName("CRichTextEditor_QLT"), RUNTIME_CLASS(CRichTextEditor_QLT));
}
