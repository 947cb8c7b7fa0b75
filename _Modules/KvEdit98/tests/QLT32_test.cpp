// The control wrapper against the real control: creation by class
// identifier, every member's DISPID against the control's own names, and
// values passed both ways through each family of members.
#include "EditTestSupport.h"

#include <objbase.h>
#include <ocidl.h>
#include <platform/handle32.h>

#include <cstring>
#include <functional>
#include <set>

using namespace edit_test;

namespace {

// What a member is for the control: a property read, a property write, a
// method call (indexed properties are reads and writes too).
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
constexpr WORD kMethod = DISPATCH_METHOD;

struct Member {
    const char* name;  // the entry's name in the control
    WORD kind;
    std::function<void(CQLT32&)> call;
};

#define PROPERTY(member, name, value)                                      \
    Member{name, kGet, [](CQLT32& c) { (void)c.Get##member(); }}, Member { \
        name, kPut, [](CQLT32& c) { c.Set##member(value); }                \
    }
#define PUT(member, name, value)                            \
    Member {                                                \
        name, kPut, [](CQLT32& c) { c.Set##member(value); } \
    }
#define METHOD(member, name, ...)            \
    Member {                                 \
        name, kMethod, [](CQLT32& c) {       \
            [[maybe_unused]] LONG l = 0;     \
            [[maybe_unused]] short s = 0;    \
            [[maybe_unused]] BOOL b = FALSE; \
            (void)c.member(__VA_ARGS__);     \
        }                                    \
    }
#define INDEXED(member, name, value)                                        \
    Member{name, kGet, [](CQLT32& c) { (void)c.Get##member(1); }}, Member { \
        name, kPut, [](CQLT32& c) { c.Set##member(1, value); }              \
    }

// Every member of the wrapper, under the name the control gives its entry.
// GetText is left out: it asks the length first (a test of its own).
std::vector<Member> AllMembers() {
    return {
        PROPERTY(OleVerb, "OleVerb", 0),
        PROPERTY(SelFType, "SelFType", 0),
        PROPERTY(F3on, "F3ON", FALSE),
        PROPERTY(ShowHidden, "ShowHidden", FALSE),
        PROPERTY(MousePointer, "MousePointer", 0),
        PROPERTY(BackPictureRefresh, "BackPictureRefresh", FALSE),
        PROPERTY(BackPictureX, "BackPictureX", 0),
        PROPERTY(BackPictureY, "BackPictureY", 0),
        PROPERTY(BackStyle, "BackStyle", 0),
        PROPERTY(Border, "Border", 0),
        PROPERTY(BottomIndent, "BottomIndent", 0),
        PROPERTY(CaretWidth, "CaretWidth", 0),
        PROPERTY(ChangeEventMask, "ChangeEventMask", 0),
        PROPERTY(CurChar, "CurChar", 0),
        PROPERTY(CurPar, "CurPar", 0),
        PROPERTY(DPAdd, "DPAdd", 0),
        PROPERTY(DPBottomIndent, "DPBottomIndent", 0),
        PROPERTY(DPFirstLineIndent, "DPFirstLineIndent", 0),
        PROPERTY(DPLeftIndent, "DPLeftIndent", 0),
        PROPERTY(DPLineSpacing, "DPLineSpacing", 0),
        PROPERTY(DPRightIndent, "DPRightIndent", 0),
        PROPERTY(DPtoParF, "DPtoParF", 0),
        PROPERTY(DPtoParP, "DPtoParP", 0),
        PROPERTY(DataType, "DataType", 0),
        PROPERTY(DirectScreenOut, "DirectScreenOut", FALSE),
        PROPERTY(DocWidth, "DocWidth", 0),
        PROPERTY(DropFileMode, "DropFileMode", 0),
        PROPERTY(ExtDataType, "ExtDataType", 0),
        PROPERTY(ExtObjParam, "ExtObjParam", ""),
        PROPERTY(ExtObjPicture, "ExtObjPicture", nullptr),
        PROPERTY(ExtObjValue, "ExtObjValue", ""),
        PROPERTY(F2on, "F2ON", FALSE),
        PROPERTY(FileLoad, "FileLoad", 0),
        PROPERTY(FileName, "FileName", ""),
        PROPERTY(FileSave, "FileSave", 0),
        PROPERTY(FirstLineIndent, "FirstLineIndent", 0),
        PROPERTY(FontBold, "FontBold", 0),
        PROPERTY(FontCharSet, "FontCharSet", 0),
        PROPERTY(FontColor, "FontColor", 0),
        PROPERTY(FontFamily, "FontFamily", 0),
        PROPERTY(FontHidden, "FontHidden", 0),
        PROPERTY(FontIndex, "FontIndex", 0),
        PROPERTY(FontItalic, "FontItalic", 0),
        PROPERTY(FontName, "FontName", ""),
        PROPERTY(FontShadow, "FontShadow", 0),
        PROPERTY(FontSize, "FontSize", 0),
        PROPERTY(FontStrike, "FontStrike", 0),
        PROPERTY(FontSubSup, "FontSubSup", 0),
        PROPERTY(FontTableSize, "FontTableSize", 0),
        PROPERTY(FontUnder, "FontUnder", 0),
        PROPERTY(FontWidth, "FontWidth", 0),
        PROPERTY(FormatPaste, "FormatPaste", FALSE),
        PROPERTY(HTag, "HTag", 0),
        PROPERTY(HTagL, "HTagL", 0),
        PROPERTY(InternalBound, "InternalBound", ""),
        PROPERTY(LeftIndent, "LeftIndent", 0),
        PROPERTY(LineNumber, "LineNumber", 0),
        PROPERTY(LineSpacing, "LineSpacing", 0),
        PROPERTY(MouseHPointer, "MouseHPointer", 0),
        PROPERTY(NTag, "NTag", 0),
        PROPERTY(NTagL, "NTagL", 0),
        PROPERTY(OleCode, "OleCode", 0),
        PROPERTY(OleObject, "OleObject", ""),
        PROPERTY(Overtype, "Overtype", FALSE),
        PROPERTY(PTag, "PTag", 0),
        PROPERTY(PageHeight, "PageHeight", 0),
        PROPERTY(PageLineNumber, "PageLineNumber", 0),
        PROPERTY(PageNumber, "PageNumber", 0),
        PROPERTY(ParToDP, "ParToDP", 0),
        PROPERTY(ParToDPF, "ParToDPF", 0),
        PROPERTY(ParToDPP, "ParToDPP", 0),
        PROPERTY(BackPicture, "BackPicture", nullptr),
        PROPERTY(PrinterDC, "PrinterDC", FALSE),
        PROPERTY(RightIndent, "RightIndent", 0),
        PROPERTY(ScrollBarH, "ScrollBarH", 0),
        PROPERTY(ScrollBarV, "ScrollBarV", 0),
        PROPERTY(ScrollHorz, "ScrollHorz", 0),
        PROPERTY(ScrollVert, "ScrollVert", 0),
        PROPERTY(SelLength, "SelLength", 0),
        PROPERTY(SelStart, "SelStart", 0),
        PROPERTY(SelText, "SelText", ""),
        PROPERTY(SelToChar, "SelToChar", 0),
        PROPERTY(SelToPar, "SelToPar", 0),
        PROPERTY(Select, "Select", 0),
        PROPERTY(TabAdd, "TabAdd", 0),
        PROPERTY(TabCount, "TabCount", 0),
        PROPERTY(TabDel, "TabDel", 0),
        PROPERTY(TabEnabled, "TabEnabled", FALSE),
        PROPERTY(TabStep, "TabStep", 0),
        PROPERTY(TextFormatted, "TextFormatted", 0),
        PROPERTY(TopIndent, "TopIndent", 0),
        PROPERTY(UnDoAction, "UnDoAction", 0),
        PROPERTY(WriteProtect, "WriteProtect", 0),
        PROPERTY(DpAlignment, "dpAlignment", 0),
        PROPERTY(DpBorder, "dpBorder", 0),
        PROPERTY(DpTabAdd, "dpTabAdd", 0),
        PROPERTY(DpTabCount, "dpTabCount", 0),
        PROPERTY(DpTabDel, "dpTabDel", 0),
        PROPERTY(DpTabStep, "dpTabStep", 0),
        PROPERTY(DpText, "dpText", ""),
        PROPERTY(DpTopIndent, "dpTopIndent", 0),
        PROPERTY(Alignment, "Alignment", 0),
        PROPERTY(Palette, "Palette", nullptr),
        PROPERTY(ObjectRefreshMethod, "ObjectRefreshMethod", 0),
        PROPERTY(DataChanged, "DataChanged", FALSE),
        PROPERTY(LimitFontColors, "LimitFontColors", 0),
        PROPERTY(TagReadSelect, "TagReadSelect", 0),
        PROPERTY(EventMask, "EventMask", 0),
        PROPERTY(Id, "ID", 0),
        PROPERTY(HeaderHeight, "HeaderHeight", 0),
        PROPERTY(BulletIndent, "BulletIndent", 0),
        PROPERTY(FontAllCaps, "FontAllCaps", 0),
        PUT(Text, "Text", ""),
        PROPERTY(HWnd, "hWnd", 0),
        PROPERTY(Enabled, "Enabled", FALSE),
        PROPERTY(BorderStyle, "BorderStyle", 0),
        PROPERTY(BackColor, "BackColor", 0),
        METHOD(About, "About"),
        METHOD(ClearAll, "ClearAll"),
        METHOD(ClipboardAction, "ClipboardAction", 0),
        METHOD(DocHeight, "DocHeight"),
        METHOD(IsHidden, "IsHidden"),
        METHOD(NewHTag, "NewHTag"),
        METHOD(NewNTag, "NewNTag"),
        METHOD(TextLength, "TextLength"),
        METHOD(delPar, "delPar", 0),
        METHOD(numParagraphs, "numParagraphs"),
        METHOD(QltStruct, "QltStruct"),
        METHOD(RequestResize, "RequestResize"),
        METHOD(GetLineExtent, "GetLineExtent", 0),
        METHOD(GetLineCount, "GetLineCount"),
        METHOD(SetFormatDC, "SetFormatDC", 0),
        METHOD(GetFormatDC, "GetFormatDC"),
        METHOD(RequestPendingResize, "RequestPendingResize"),
        METHOD(FindPhraseEx, "FindPhraseEx", nullptr, "", 0, "", 0, 0, &l, &l),
        METHOD(CursorToXY, "CursorToXY", nullptr, 0, 0, &l, &l),
        METHOD(SelectPTagBlock, "SelectPTagBlock", 0, 0, 0),
        METHOD(GetPTagBlockRect, "GetPTagBlockRect", 0, 0, 0, 0),
        METHOD(ScaledFormatRange, "ScaledFormatRange", 0, 0, 0, 0, 0, FALSE, 0),
        METHOD(GetPageCount, "GetPageCount"),
        METHOD(SetScaledFormatDC, "SetScaledFormatDC", 0, 0, 0),
        METHOD(SubclassEdit, "SubclassEdit", 0),
        METHOD(GetSelAllFText, "GetSelAllFText", 0),
        METHOD(SetSelAllFText, "SetSelAllFText", "", 0),
        METHOD(SetTextEditMode, "SetTextEditMode", 0),
        METHOD(IsSelAll, "IsSelAll"),
        METHOD(GetSelQuillet, "GetSelQuillet"),
        METHOD(SetSelQuillet, "SetSelQuillet", ""),
        METHOD(MakeUnderline, "MakeUnderline", 0, 0, 0),
        METHOD(GetUnderline, "GetUnderline", 0, &s, &s, &s),
        METHOD(IndentRuler, "IndentRuler", 0, FALSE),
        METHOD(IsBullet, "IsBullet"),
        METHOD(GetTextEditMode, "GetTextEditMode"),
        METHOD(FixupPTagBlockBullet, "FixupPTagBlockBullet", 0, 0),
        METHOD(SetFontCharFormat, "SetFontCharFormat", 0),
        METHOD(GetFontCharFormat, "GetFontCharFormat", 0),
        METHOD(SelectLine, "SelectLine", 0),
        METHOD(BalanceText, "BalanceText"),
        METHOD(SetSingleLineEdit, "SetSingleLineEdit", FALSE),
        METHOD(FixupBlockBullet, "FixupBlockBullet", 0),
        METHOD(SetMargin, "SetMargin", 0, 0, 0, 0, 0, 0),
        METHOD(PrepareFontForAsciiExport, "PrepareFontForAsciiExport"),
        METHOD(PrepareBulletForAsciiExport, "PrepareBulletForAsciiExport"),
        METHOD(PrepareTextForHtmlExport, "PrepareTextForHtmlExport"),
        METHOD(AddToBulletMap, "AddToBulletMap", 0, ""),
        METHOD(ResetBulletMapUsedFlag, "ResetBulletMapUsedFlag"),
        METHOD(ClearBulletMap, "ClearBulletMap"),
        METHOD(GetHtmlParBullet, "GetHtmlParBullet", 0),
        METHOD(IsBulletUsed, "IsBulletUsed", 0),
        METHOD(DoSetFocus, "DoSetFocus"),
        METHOD(GetSingleLineEdit, "GetSingleLineEdit"),
        METHOD(DoPreTranslateMessage, "DoPreTranslateMessage", 0),
        METHOD(TrimLeft, "TrimLeft"),
        METHOD(TrimRight, "TrimRight"),
        METHOD(GetTextLeftMargin, "GetTextLeftMargin"),
        METHOD(SetFText, "SetFText", 0),
        METHOD(GetFText, "GetFText"),
        METHOD(GetSelFText, "GetSelFText"),
        METHOD(SetSelFText, "SetSelFText", 0),
        METHOD(SetHtmlUserDir, "SetHtmlUserDir", ""),
        METHOD(ResetHtmlFileNameCounter, "ResetHtmlFileNameCounter"),
        METHOD(GetDominantCharFormat, "GetDominantCharFormat", 0),
        METHOD(SetFormatFlag, "SetFormatFlag", 0),
        METHOD(GetFormatFlag, "GetFormatFlag"),
        METHOD(PrepareTextForRtfExport, "PrepareTextForRtfExport"),
        METHOD(GetTextAlignment, "GetTextAlignment"),
        METHOD(BulletParagraph, "BulletParagraph", "", 0, FALSE),
        METHOD(BulletSelectedParagraph, "BulletSelectedParagraph", "", FALSE),
        METHOD(ReplaceSelectedParagraphBullet, "ReplaceSelectedParagraphBullet", "", FALSE),
        METHOD(PrepareFontForSpellCheckExport, "PrepareFontForSpellCheckExport"),
        METHOD(InsertSymbol, "InsertSymbol", "", "", 0),
        METHOD(InsertPageBreak, "InsertPageBreak"),
        METHOD(InsertSoftReturn, "InsertSoftReturn"),
        METHOD(GetMinimalDocHeight, "GetMinimalDocHeight"),
        METHOD(SetUnifontMode, "SetUnifontMode", FALSE),
        METHOD(GetUnifontMode, "GetUnifontMode"),
        METHOD(SetEditingScale, "SetEditingScale", 0, 0),
        METHOD(GetEditingScale, "GetEditingScale", &s, &s),
        METHOD(EnableUndo, "EnableUndo", FALSE),
        METHOD(SetUseMSWordCompatibleHeight, "SetUseMSWordCompatibleHeight", FALSE),
        METHOD(GetUseMSWordCompatibleHeight, "GetUseMSWordCompatibleHeight"),
        METHOD(SetFontSizeDisplayLimit, "SetFontSizeDisplayLimit", 0),
        METHOD(GetFontSizeDisplayLimit, "GetFontSizeDisplayLimit"),
        METHOD(InsertPicture, "InsertPicture", ""),
        METHOD(GetDibEnhMetaFileBits, "GetDibEnhMetaFileBits", 0, 0, &l, &l, &b),
        METHOD(SetBackgroundTile, "SetBackgroundTile", ""),
        METHOD(SetHtmlFilePrefix, "SetHtmlFilePrefix", ""),
        METHOD(SetStealthSelLength, "SetStealthSelLength", 0),
        METHOD(SetHilightColor, "SetHilightColor", 0),
        METHOD(GetGeneratedAuxFileList, "GetGeneratedAuxFileList"),
        METHOD(SetAutoTabShift, "SetAutoTabShift", 0),
        METHOD(SetRenderer, "SetRenderer", FALSE),
        METHOD(AboutBox, "AboutBox"),
        INDEXED(FooterFText, "FooterFText", ""),
        INDEXED(HeaderFText, "HeaderFText", ""),
        INDEXED(TabAlignment, "TabAlignment", 0),
        INDEXED(TabLocations, "TabLocations", 0),
        INDEXED(DpTabAlignment, "dpTabAlignment", 0),
        INDEXED(DpTabLocations, "dpTabLocations", 0),
    };
}

#undef PROPERTY
#undef PUT
#undef METHOD
#undef INDEXED

}  // namespace

using QLT32Test = EditControlTest;

TEST_F(QLT32Test, CreateMakesTheRegisteredControlAsAChildWindow) {
    CLSID registered{};
    ASSERT_EQ(CLSIDFromProgID(u"KvQLT32.QLT32Ctrl.1", &registered), S_OK);
    EXPECT_TRUE(IsEqualCLSID(CQLT32::GetClsid(), registered));

    CQLT32& control = Control();
    ASSERT_NE(control.m_hWnd, nullptr);
    EXPECT_NE(control.GetControlUnknown(), nullptr);
    EXPECT_EQ(::GetParent(control.m_hWnd), parent_.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(control.m_hWnd), static_cast<int>(kControlId));
    EXPECT_EQ(control.GetHWnd(), platform::HandleNumber(control.m_hWnd)) << "the control's own window";
    CRect rect;
    control.GetWindowRect(&rect);
    parent_.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(kControlRect));

    // The wrapper is made dynamically as an uncreated window.
    EXPECT_EQ(CRuntimeClass::FromName("CQLT32"), RUNTIME_CLASS(CQLT32));
    EXPECT_EQ(RUNTIME_CLASS(CQLT32)->GetBaseClass(), RUNTIME_CLASS(CWnd));
    CObject* made = RUNTIME_CLASS(CQLT32)->CreateObject();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CQLT32)));
    EXPECT_EQ(static_cast<CQLT32*>(made)->m_hWnd, nullptr);
    delete made;
}

TEST_F(QLT32Test, CreateFailsWhenTheControlIsNotRegistered) {
    const std::filesystem::path empty = dir_ / "machine";
    std::filesystem::create_directories(empty);
    ::setenv("CVDESK_MACHINE_REGISTRY_DIR", empty.c_str(), 1);
    PlatformRegistryReset();
    CQLT32 control;
    EXPECT_FALSE(control.Create(nullptr, WS_CHILD | WS_VISIBLE, kControlRect, &parent_, kControlId));
    EXPECT_EQ(control.m_hWnd, nullptr);
}

TEST_F(QLT32Test, CreateStartsTheControlFromPersistedState) {
    CQLT32& first = Control();
    first.SetBackPictureX(4321);
    first.SetCaretWidth(4);
    first.SetFileName("saved.qlt");

    IPersistStreamInit* persist = nullptr;
    ASSERT_EQ(first.GetControlUnknown()->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)),
              S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    persist->Release();
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    stream->Release();
    ASSERT_FALSE(bytes.empty());

    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CQLT32 second;
    ASSERT_TRUE(
        second.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 220, 410, 420), &parent_, kControlId + 1, &file));
    EXPECT_EQ(second.GetBackPictureX(), 4321);
    EXPECT_EQ(second.GetCaretWidth(), 4);
    EXPECT_EQ(second.GetFileName(), "saved.qlt");

    CQLT32 fresh;
    ASSERT_TRUE(fresh.Create(nullptr, WS_CHILD, CRect(420, 10, 620, 110), &parent_, kControlId + 2));
    EXPECT_NE(fresh.GetBackPictureX(), 4321) << "without the state the control starts with its defaults";
}

// Each member makes one call, of its kind, with the DISPID that the control
// gives the entry's name; together the members reach every entry.
TEST_F(QLT32Test, EveryMemberCallsTheDispidTheControlGivesItsName) {
    CQLT32& control = Control();
    std::set<DISPID> reached;
    for (const Member& member : AllMembers()) {
        const DISPID expected = DispidOfName(control, member.name);
        ASSERT_NE(expected, DISPID_UNKNOWN) << member.name << " is no entry of the control";
        DispatchSpy spy(control, false);
        try {
            member.call(control);
        } catch (CException* e) {  // an empty answer that does not convert to the
                                   // result type
            e->Delete();
        }
        ASSERT_EQ(spy.calls.size(), 1u) << member.name;
        EXPECT_EQ(spy.calls[0].id, expected) << member.name;
        EXPECT_NE(spy.calls[0].kind & member.kind, 0) << member.name << " called as " << spy.calls[0].kind;
        if (member.kind == kMethod) {
            EXPECT_EQ(spy.calls[0].kind & kPut, 0) << member.name;
        }
        reached.insert(spy.calls[0].id);
    }
    EXPECT_EQ(reached.size(), 219u) << "every entry of the control's dispatch interface";
}

// The eight 16-bit properties travel as VT_I4 both ways, and a value that
// fits 16 bits reaches the control as it was given.
TEST_F(QLT32Test, TheSixteenBitPropertiesPassAsLongsAndArriveUnchanged) {
    CQLT32& control = Control();
    struct Case {
        const char* name;
        std::function<void(CQLT32&, LONG)> set;
        std::function<LONG(CQLT32&)> get;
        LONG value;
    };
#define CASE(member, value)                                                                                      \
    Case {                                                                                                       \
#member, [](CQLT32 & c, LONG v) { c.Set##member(v); }, [](CQLT32 & c) { return c.Get##member(); }, value \
    }
    const Case cases[] = {CASE(MousePointer, 2),  CASE(BackStyle, 1),  CASE(DataType, 1),   CASE(FontFamily, 2),
                          CASE(MouseHPointer, 3), CASE(ScrollBarH, 1), CASE(ScrollBarV, 1), CASE(DpAlignment, 2)};
#undef CASE
    for (const Case& c : cases) {
        {
            DispatchSpy spy(control, true);
            c.set(control, c.value);
            ASSERT_EQ(spy.calls.size(), 1u) << c.name;
            EXPECT_EQ(spy.calls[0].args, std::vector<VARTYPE>{VT_I4}) << c.name;
        }
        // The control's own 16-bit value, read without the wrapper.
        const std::string controlName = std::strcmp(c.name, "DpAlignment") == 0 ? "dpAlignment" : c.name;
        short direct = -1;
        control.GetProperty(DispidOfName(control, controlName.c_str()), VT_I2, &direct);
        EXPECT_EQ(direct, c.value) << c.name;
        EXPECT_EQ(c.get(control), c.value) << c.name;
    }
}

TEST_F(QLT32Test, PropertiesReadBackWhatWasWritten) {
    CQLT32& control = Control();
    struct Case {
        const char* name;
        std::function<void(CQLT32&, LONG)> set;
        std::function<LONG(CQLT32&)> get;
        LONG value;
    };
#define CASE(member, value)                                                                                 \
    Case {                                                                                                  \
#member, [](CQLT32& c, LONG v) { c.Set##member(static_cast<decltype(c.Get##member())>(v)); },             \
            [](CQLT32& c) { return static_cast<LONG>(c.Get##member()); }, value \
    }
    const Case cases[] = {
        // short
        CASE(OleVerb, 3), CASE(SelFType, 1), CASE(CaretWidth, 3), CASE(FirstLineIndent, 30), CASE(FontSize, 14),
        CASE(TabStep, 720), CASE(DpTabStep, 360), CASE(Alignment, 2), CASE(WriteProtect, 1), CASE(BorderStyle, 1),
        CASE(ObjectRefreshMethod, 1), CASE(LimitFontColors, 1), CASE(TagReadSelect, 1), CASE(ExtDataType, 2),
        CASE(DropFileMode, 1), CASE(DPLineSpacing, 2), CASE(LineSpacing, 2),
        // long
        CASE(BackPictureX, 7), CASE(BackPictureY, 8), CASE(Border, 1), CASE(BottomIndent, 100),
        CASE(ChangeEventMask, 5), CASE(DPBottomIndent, 50), CASE(DPLeftIndent, 200), CASE(DPRightIndent, 300),
        CASE(DocWidth, 5000), CASE(FontColor, 0xFF), CASE(LeftIndent, 400), CASE(PageHeight, 10000),
        CASE(RightIndent, 500), CASE(TopIndent, 60), CASE(DpBorder, 1), CASE(DpTopIndent, 40), CASE(EventMask, 7),
        CASE(Id, 77), CASE(HeaderHeight, 900), CASE(BulletIndent, 250), CASE(BackColor, 0x123456), CASE(HTag, 5),
        CASE(NTag, 6), CASE(PTag, 7),
        // BOOL, on and off again
        CASE(F3on, TRUE), CASE(ShowHidden, TRUE), CASE(F2on, TRUE), CASE(DirectScreenOut, TRUE),
        CASE(FormatPaste, TRUE), CASE(Overtype, TRUE), CASE(TabEnabled, TRUE), CASE(DataChanged, TRUE),
        CASE(F3on, FALSE), CASE(ShowHidden, FALSE), CASE(F2on, FALSE), CASE(Overtype, FALSE), CASE(Enabled, FALSE),
        CASE(Enabled, TRUE)};
#undef CASE
    for (const Case& c : cases) {
        c.set(control, c.value);
        EXPECT_EQ(c.get(control), c.value) << c.name;
    }
}

TEST_F(QLT32Test, TextPropertiesGoInAsStringsAndComeBackAsCStrings) {
    CQLT32& control = Control();
    struct Case {
        const char* name;
        std::function<void(CQLT32&, LPCSTR)> set;
        std::function<CString(CQLT32&)> get;
        const char* value;
    };
#define CASE(member, value)                                                                                        \
    Case {                                                                                                         \
#member, [](CQLT32 & c, LPCSTR v) { c.Set##member(v); }, [](CQLT32 & c) { return c.Get##member(); }, value \
    }
    const Case cases[] = {CASE(FontName, "Arial"), CASE(FileName, "r\xE9sum\xE9.qlt"), CASE(ExtObjParam, "param"),
                          CASE(DpText, "staged"),  CASE(Text, "caf\xE9 au lait"),      CASE(Text, "")};
#undef CASE
    for (const Case& c : cases) {
        c.set(control, c.value);
        EXPECT_EQ(c.get(control), c.value) << c.name;
    }
}

TEST_F(QLT32Test, GetTextReadsTheTextOnlyWhenThereIsSome) {
    CQLT32& control = Control();
    const DISPID length = DispidOfName(control, "TextLength");
    const DISPID text = DispidOfName(control, "Text");
    {
        DispatchSpy spy(control, true);
        EXPECT_EQ(control.GetText(), "");
        EXPECT_EQ(spy.Ids(), std::vector<DISPID>{length}) << "the empty text is not read";
    }
    control.SetText("hello world");
    {
        DispatchSpy spy(control, true);
        EXPECT_EQ(control.GetText(), "hello world");
        EXPECT_EQ(spy.Ids(), (std::vector<DISPID>{length, text}));
    }
}
