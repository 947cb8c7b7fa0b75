// The text properties at the dispatch level: InternalBound (the whole
// document as one string in the DataType format) read and written, and the
// bulleting and export methods over a document built directly.
#include "DispatchFixture.h"

#include "model/CharFormat.h"
#include "model/Undo.h"

#include <gtest/gtest.h>
#include <platform/handle32.h>

#include <cstring>
#include <string>

namespace {

using namespace dispatch_test;

class DispatchTextTest : public DispatchTest {
protected:
    // A control's document starts with one empty paragraph; what is read
    // in takes its measure from it.
    void SetUp() override {
        DispatchTest::SetUp();
        AddPar("");
    }
    std::string Paragraphs() {
        doc_ = EnsureControlDocument(control_);
        std::string s;
        for (int32_t i = 0; i < doc_->parCount; ++i) s += std::string(i ? "|" : "") + ParAt(doc_, i)->text;
        return s;
    }
};

TEST_F(DispatchTextTest, InternalBoundWriteReplacesTheWholeDocument) {
    AddPar("old text");
    AddPar("more");
    doc_->selStart = doc_->selEnd = doc_->anchor = doc_->cursor = TEXTPOS{1, 2, nullptr};
    control_->GetControlData()->vPosition = 300;
    control_->SetModifiedFlag(FALSE);
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);  // DataType plain text
    ASSERT_EQ(Put(55, VariantText("first\r\nsecond")), S_OK);
    EXPECT_EQ(Paragraphs(), "first|second");
    doc_ = EnsureControlDocument(control_);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{0, 0, nullptr})));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, (TEXTPOS{0, 0, nullptr})));
    EXPECT_EQ(control_->GetControlData()->vPosition, 0);
    EXPECT_EQ(control_->GetControlData()->hOrigin, 0);
    EXPECT_EQ(doc_->undo.head, nullptr);
    EXPECT_FALSE(doc_->undo.CanUndo());
    EXPECT_TRUE(control_->IsModified());
    EXPECT_EQ(doc_->writeProtect, 0);
}

TEST_F(DispatchTextTest, InternalBoundReadsTheWholeDocumentByDataType) {
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(55, VariantText("alpha\r\nbeta")), S_OK);
    // The selection is not what is read, and it stays as it was.
    doc_ = EnsureControlDocument(control_);
    doc_->selStart = doc_->selEnd = TEXTPOS{1, 1, nullptr};
    EXPECT_EQ(GetText(55), "alpha\r\nbeta");
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{1, 1, nullptr})));
    // RTF (DataType 3) round-trips the text.
    ASSERT_EQ(Put(24, VariantI4(3)), S_OK);
    const std::string rtf = GetText(55);
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("alpha"), std::string::npos);
    ASSERT_EQ(Put(55, VariantText(rtf.c_str())), S_OK);
    EXPECT_EQ(Paragraphs(), "alpha|beta");
}

TEST_F(DispatchTextTest, InternalBoundOutsideTheDataTypesIsEmpty) {
    AddPar("kept?");
    ASSERT_EQ(Put(24, VariantI4(9)), S_OK);
    EXPECT_EQ(GetText(55), "");
    ASSERT_EQ(Put(55, VariantText("ignored")), S_OK);
    doc_ = EnsureControlDocument(control_);
    EXPECT_LE(doc_->parCount, 1);
    EXPECT_EQ(Paragraphs().find("ignored"), std::string::npos);
    EXPECT_EQ(Paragraphs().find("kept"), std::string::npos);
    // An empty string leaves one empty document.
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(55, VariantText("")), S_OK);
    EXPECT_EQ(Paragraphs(), "");
}

TEST_F(DispatchTextTest, InternalBoundFailsAtDesignTime) {
    control_->SetRunMode(1);
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(Get(55, &v, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(Put(55, VariantText("x")), S_OK);
    control_->SetRunMode(2);
}

// A bullet as the editor library hands it in: the character in a symbol
// font, then a tab.
const char kBulletRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f1 \\'b7\\f0\\tab }";

TEST_F(DispatchTextTest, BulletParagraphIsOneUndoStepUnderFullProtection) {
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(55, VariantText("item one\r\nitem two")), S_OK);
    doc_ = EnsureControlDocument(control_);
    doc_->writeProtect = 1;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Call(182, {VariantText(kBulletRtf), VariantI4(1), VariantI4(0)}, &result), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Paragraphs(), "item one|\xb7\titem two");
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(doc_->writeProtect, 1);
    // The selection in the bulleted paragraph: IsBullet says so.
    doc_->selStart = doc_->selEnd = TEXTPOS{1, 3, nullptr};
    EXPECT_EQ(CallI4(147), -1);
    doc_->selStart = doc_->selEnd = TEXTPOS{0, 3, nullptr};
    EXPECT_EQ(CallI4(147), 0);
    // One undo takes the bullet away again.
    {
        TEXTCTX ctx(control_);
        doc_->undo.Replay(&ctx);
    }
    EXPECT_EQ(Paragraphs(), "item one|item two");
    // Bulleting reads run properties: refused at design time.
    control_->SetRunMode(1);
    EXPECT_EQ(Call(182, {VariantText(kBulletRtf), VariantI4(0), VariantI4(0)}), DISP_E_EXCEPTION);
    control_->SetRunMode(2);
    EXPECT_EQ(Paragraphs(), "item one|item two");
}

TEST_F(DispatchTextTest, TrimsTakeBlanksAndBlankParagraphsOffBothEnds) {
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(55, VariantText("  \r\n \r\n  body text  \r\nend \r\n \r\n")), S_OK);
    ASSERT_EQ(Call(168, {}), S_OK);  // TrimLeft
    EXPECT_EQ(Paragraphs().substr(0, 13), "body text  |e");
    ASSERT_EQ(Call(169, {}), S_OK);  // TrimRight
    EXPECT_EQ(Paragraphs(), "body text  |end");
}

TEST_F(DispatchTextTest, HtmlBulletOfAParagraphComesFromTheBulletMap) {
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(55, VariantText("plain\r\nitem")), S_OK);
    ASSERT_EQ(CallI4(182, {VariantText(kBulletRtf), VariantI4(1), VariantI4(0)}), -1);
    // The default entry (key -1) serves every bullet character.
    ASSERT_EQ(Call(160, {VariantI4(-1), VariantText("dot.gif")}), S_OK);  // AddToBulletMap
    EXPECT_EQ(CallI4(164, {VariantI4(-1)}), 0);                            // IsBulletUsed: not yet
    VARIANT html;
    VariantInit(&html);
    ASSERT_EQ(Call(163, {VariantI4(0)}, &html), S_OK);  // GetHtmlParBullet of a paragraph without one
    ASSERT_EQ(html.vt, VT_BSTR);
    EXPECT_EQ(TextOf(html.bstrVal), "");
    VariantClear(&html);
    ASSERT_EQ(Call(163, {VariantI4(1)}, &html), S_OK);
    EXPECT_EQ(TextOf(html.bstrVal).rfind("<img src=\"dot.gif\"", 0), 0u) << TextOf(html.bstrVal);
    VariantClear(&html);
    EXPECT_EQ(CallI4(164, {VariantI4(-1)}), -1);  // used now
    ASSERT_EQ(Call(161, {}), S_OK);                // ResetBulletMapUsedFlag
    EXPECT_EQ(CallI4(164, {VariantI4(-1)}), 0);
    ASSERT_EQ(Call(162, {}), S_OK);  // ClearBulletMap: the bullet becomes a generated image or nothing
    ASSERT_EQ(Call(163, {VariantI4(1)}, &html), S_OK);
    EXPECT_EQ(TextOf(html.bstrVal).find("dot.gif"), std::string::npos);
    VariantClear(&html);
}

TEST_F(DispatchTextTest, CharFormatRecordsPassByAddressAsPointerSizedValues) {
    ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
    ASSERT_EQ(Put(55, VariantText("hello world")), S_OK);
    // The first word selected; a record asking for bold and face.
    auto selectWord = [this] {
        doc_ = EnsureControlDocument(control_);
        doc_->selStart = doc_->anchor = TEXTPOS{0, 0, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{0, 5, nullptr};
    };
    auto record = [] {
        tagDatCharFormatEx rec{};
        rec.cbSize = kCharFormatPartSize;
        rec.dwMask = kCharFormatBold | kCharFormatFace;
        return rec;
    };
    auto read = [&] {
        tagDatCharFormatEx rec = record();
        platform::Handle32Lease lease(&rec);
        EXPECT_EQ(Call(151, {VariantI4(lease.Number())}), S_OK);  // GetFontCharFormat
        return rec;
    };
    selectWord();
    tagDatCharFormatEx rec = record();
    rec.dwEffects = kCharFormatBold;
    std::strcpy(rec.szFaceName, "Courier New");
    VARIANT result;
    VariantInit(&result);
    {
        platform::Handle32Lease lease(&rec);
        ASSERT_EQ(Call(150, {VariantI4(lease.Number())}, &result), S_OK);  // SetFontCharFormat
    }
    EXPECT_EQ(result.vt, VT_I2);
    EXPECT_EQ(result.iVal, 0);
    const tagDatCharFormatEx back = read();
    EXPECT_STREQ(back.szFaceName, "Courier New");
    EXPECT_EQ(back.dwEffects & kCharFormatBold, kCharFormatBold);
    EXPECT_EQ(back.undefinedMask & (kCharFormatBold | kCharFormatFace), 0u);
    // One undo step takes the whole format change back.
    {
        TEXTCTX ctx(control_);
        EnsureControlDocument(control_)->undo.Replay(&ctx);
    }
    selectWord();
    const tagDatCharFormatEx undone = read();
    EXPECT_STRNE(undone.szFaceName, "Courier New");
    EXPECT_EQ(undone.dwEffects & kCharFormatBold, 0u);
    // No record reads nothing and writes nothing.
    EXPECT_EQ(Call(151, {VariantI4(0)}), S_OK);
    EXPECT_EQ(Call(150, {VariantI4(0)}), S_OK);
}

}  // namespace
