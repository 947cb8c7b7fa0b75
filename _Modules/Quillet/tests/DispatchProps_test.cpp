// Properties that forward to the engine, at the dispatch level: values set
// through Invoke and read back (engine values behind them), the indexed
// properties with their index, shared numbers, and the background
// picture's refresh.
#include "DispatchFixture.h"

#include "model/Undo.h"

#include <gtest/gtest.h>
#include <olectl.h>

#include <string>

namespace {

using namespace dispatch_test;

// A control whose background picture reaches the engine from its holder.
class HeldPictureControl : public CQLT32Ctrl {
public:
    IDispatch* GetBackPictureDispatch() override {
        IDispatch* picture = m_backPicture.GetPictureDispatch();
        if (picture) picture->Release();  // the holder keeps it
        return picture;
    }
};

class DispatchPropsTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        AddPar("");
    }
    void LoadRtf(const std::string& body) {
        ASSERT_EQ(Put(24, VariantI4(3)), S_OK);
        const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + body + "}";
        ASSERT_EQ(Put(55, VariantText(rtf.c_str())), S_OK);
        doc_ = EnsureControlDocument(control_);
    }
    HRESULT PutIndexed(DISPID id, int32_t index, VARIANT value) {
        return Invoke(id, DISPATCH_PROPERTYPUT, {VariantI4(index), value}, nullptr, nullptr);
    }
    int32_t GetIndexed(DISPID id, int32_t index) {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(Invoke(id, DISPATCH_PROPERTYGET, {VariantI4(index)}, &v, nullptr))) return -999;
        VARIANT n;
        VariantInit(&n);
        VariantChangeType(&n, &v, 0, VT_I4);
        VariantClear(&v);
        return n.lVal;
    }
};

TEST_F(DispatchPropsTest, TabStepAndDpTabStepShareTheirEngineNumber) {
    LoadRtf("one\\par two");
    doc_->selStart = doc_->selEnd = TEXTPOS{0, 1, nullptr};
    ASSERT_EQ(Put(89, VariantI4(500)), S_OK);   // TabStep
    EXPECT_EQ(GetI4(99), 500);                  // dpTabStep
    ASSERT_EQ(Put(99, VariantI4(900)), S_OK);
    EXPECT_EQ(GetI4(89), 900);
}

TEST_F(DispatchPropsTest, TabLocationsByIndex) {
    LoadRtf("\\pard\\tx720\\tx1440 one");
    doc_->selStart = doc_->selEnd = TEXTPOS{0, 1, nullptr};
    EXPECT_EQ(GetIndexed(211, 0), 720);
    EXPECT_EQ(GetIndexed(211, 1), 1440);
    ASSERT_EQ(PutIndexed(211, 1, VariantI4(2000)), S_OK);
    EXPECT_EQ(GetIndexed(211, 1), 2000);
    EXPECT_EQ(GetIndexed(211, 0), 720);
    // An index outside the stops gets the engine's bad-index answer.
    EXPECT_EQ(GetIndexed(211, 7), control_->GetTabLocations(7));
    EXPECT_NE(GetIndexed(211, 7), 720);
}

TEST_F(DispatchPropsTest, HeaderAndFooterTextsByIndexMarkTheControlModified) {
    control_->SetModifiedFlag(FALSE);
    ASSERT_EQ(PutIndexed(209, 1, VariantText("head one")), S_OK);
    EXPECT_TRUE(control_->IsModified());
    ASSERT_EQ(PutIndexed(208, 2, VariantText("foot two")), S_OK);
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(Invoke(209, DISPATCH_PROPERTYGET, {VariantI4(1)}, &v, nullptr), S_OK);
    EXPECT_EQ(TextOf(v.bstrVal), "head one");
    VariantClear(&v);
    ASSERT_EQ(Invoke(208, DISPATCH_PROPERTYGET, {VariantI4(2)}, &v, nullptr), S_OK);
    EXPECT_EQ(TextOf(v.bstrVal), "foot two");
    VariantClear(&v);
    // An index the engine refuses reads as an empty text.
    ASSERT_EQ(Invoke(208, DISPATCH_PROPERTYGET, {VariantI4(9)}, &v, nullptr), S_OK);
    EXPECT_EQ(TextOf(v.bstrVal), "");
    VariantClear(&v);
}

TEST_F(DispatchPropsTest, RunValuesReadBackThroughTheEngine) {
    LoadRtf("alpha beta\\par gamma");
    // (DISPID, value written, value read): engine values of the selection.
    struct Case {
        DISPID id;
        int32_t value, read;
    };
    const Case cases[] = {
        {80, 3, 3},  // SelStart
        {79, 4, 4},  // SelLength
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Put(c.id, VariantI4(c.value)), S_OK) << c.id;
        EXPECT_EQ(GetI4(c.id), c.read) << c.id;
    }
    // A cursor placed by paragraph and character.
    ASSERT_EQ(Put(84, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(15, VariantI4(1)), S_OK);
    ASSERT_EQ(Put(14, VariantI4(2)), S_OK);
    EXPECT_EQ(GetI4(15), 1);
    EXPECT_EQ(GetI4(14), 2);
    EXPECT_EQ(CallI4(122), 2);   // numParagraphs
    EXPECT_EQ(CallI4(120), 17);  // TextLength: 10, the break (2), 5
}

TEST_F(DispatchPropsTest, BackPictureRefreshFalseStillRefreshes) {
    delete control_;
    auto* control = new HeldPictureControl();
    control_ = control;
    doc_ = EnsureControlDocument(control_);
    doc_->fontTable = &g_fontTable;
    doc_->screenDC = screenDC_;
    doc_->refDC = refDC_;
    disp_ = control_->GetIDispatch(FALSE);
    // A 16 x 8 bitmap as the background picture.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 8);
    ReleaseDC(nullptr, screen);
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    IPictureDisp* picture = nullptr;
    ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture)), S_OK);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = picture;  // the call takes this reference
    ASSERT_EQ(Put(72, v), S_OK);
    doc_ = EnsureControlDocument(control_);
    ASSERT_NE(doc_->backgroundPicture, nullptr);
    const int32_t width = doc_->backgroundWidth;
    ASSERT_GT(width, 0);
    doc_->backgroundWidth = 0;
    ASSERT_EQ(Put(6, VariantI4(0)), S_OK);  // BackPictureRefresh = false
    EXPECT_EQ(doc_->backgroundWidth, width);
}

}  // namespace
