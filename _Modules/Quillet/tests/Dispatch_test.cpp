// The control's dispatch interface at the dispatch level: every entry by
// DISPID and by name, properties read and written through Invoke as a host
// calls them, and the methods that measure and edit the laid-out document.
// Engine values behind the numbered properties are probed where the test
// says so.
#include "DispatchFixture.h"
#include "layout/Chunks.h"

#include <platform/handle32.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace dispatch_test;

// One row of the table below: the number a host calls by, and the name that has to resolve to that
// number.
struct DispEntry {
    DISPID id;
    const char* name;
};

// Every entry of the interface with its fixed DISPID: hosts call by number.
const DispEntry kEntries[] = {
    {1, "OleVerb"},
    {2, "SelFType"},
    {3, "F3ON"},
    {4, "ShowHidden"},
    {5, "MousePointer"},
    {6, "BackPictureRefresh"},
    {7, "BackPictureX"},
    {8, "BackPictureY"},
    {9, "BackStyle"},
    {10, "Border"},
    {11, "BottomIndent"},
    {12, "CaretWidth"},
    {13, "ChangeEventMask"},
    {14, "CurChar"},
    {15, "CurPar"},
    {16, "DPAdd"},
    {17, "DPBottomIndent"},
    {18, "DPFirstLineIndent"},
    {19, "DPLeftIndent"},
    {20, "DPLineSpacing"},
    {21, "DPRightIndent"},
    {22, "DPtoParF"},
    {23, "DPtoParP"},
    {24, "DataType"},
    {25, "DirectScreenOut"},
    {26, "DocWidth"},
    {27, "DropFileMode"},
    {28, "ExtDataType"},
    {29, "ExtObjParam"},
    {30, "ExtObjPicture"},
    {31, "ExtObjValue"},
    {32, "F2ON"},
    {33, "FileLoad"},
    {34, "FileName"},
    {35, "FileSave"},
    {36, "FirstLineIndent"},
    {37, "FontBold"},
    {38, "FontCharSet"},
    {39, "FontColor"},
    {40, "FontFamily"},
    {41, "FontHidden"},
    {42, "FontIndex"},
    {43, "FontItalic"},
    {44, "FontName"},
    {45, "FontShadow"},
    {46, "FontSize"},
    {47, "FontStrike"},
    {48, "FontSubSup"},
    {49, "FontTableSize"},
    {50, "FontUnder"},
    {51, "FontWidth"},
    {52, "FormatPaste"},
    {53, "HTag"},
    {54, "HTagL"},
    {55, "InternalBound"},
    {56, "LeftIndent"},
    {57, "LineNumber"},
    {58, "LineSpacing"},
    {59, "MouseHPointer"},
    {60, "NTag"},
    {61, "NTagL"},
    {62, "OleCode"},
    {63, "OleObject"},
    {64, "Overtype"},
    {65, "PTag"},
    {66, "PageHeight"},
    {67, "PageLineNumber"},
    {68, "PageNumber"},
    {69, "ParToDP"},
    {70, "ParToDPF"},
    {71, "ParToDPP"},
    {72, "BackPicture"},
    {73, "PrinterDC"},
    {74, "RightIndent"},
    {75, "ScrollBarH"},
    {76, "ScrollBarV"},
    {77, "ScrollHorz"},
    {78, "ScrollVert"},
    {79, "SelLength"},
    {80, "SelStart"},
    {81, "SelText"},
    {82, "SelToChar"},
    {83, "SelToPar"},
    {84, "Select"},
    {85, "TabAdd"},
    {86, "TabCount"},
    {87, "TabDel"},
    {88, "TabEnabled"},
    {89, "TabStep"},
    {90, "TextFormatted"},
    {91, "TopIndent"},
    {92, "UnDoAction"},
    {93, "WriteProtect"},
    {94, "dpAlignment"},
    {95, "dpBorder"},
    {96, "dpTabAdd"},
    {97, "dpTabCount"},
    {98, "dpTabDel"},
    {99, "dpTabStep"},
    {100, "dpText"},
    {101, "dpTopIndent"},
    {102, "Alignment"},
    {103, "Palette"},
    {104, "ObjectRefreshMethod"},
    {105, "DataChanged"},
    {106, "LimitFontColors"},
    {107, "TagReadSelect"},
    {108, "EventMask"},
    {109, "ID"},
    {110, "HeaderHeight"},
    {111, "BulletIndent"},
    {112, "FontAllCaps"},
    {113, "About"},
    {114, "ClearAll"},
    {115, "ClipboardAction"},
    {116, "DocHeight"},
    {117, "IsHidden"},
    {118, "NewHTag"},
    {119, "NewNTag"},
    {120, "TextLength"},
    {121, "delPar"},
    {122, "numParagraphs"},
    {123, "QltStruct"},
    {124, "RequestResize"},
    {125, "GetLineExtent"},
    {126, "GetLineCount"},
    {127, "SetFormatDC"},
    {128, "GetFormatDC"},
    {129, "RequestPendingResize"},
    {130, "FindPhraseEx"},
    {131, "CursorToXY"},
    {132, "SelectPTagBlock"},
    {133, "GetPTagBlockRect"},
    {134, "ScaledFormatRange"},
    {135, "GetPageCount"},
    {136, "SetScaledFormatDC"},
    {137, "SubclassEdit"},
    {138, "GetSelAllFText"},
    {139, "SetSelAllFText"},
    {140, "SetTextEditMode"},
    {141, "IsSelAll"},
    {142, "GetSelQuillet"},
    {143, "SetSelQuillet"},
    {144, "MakeUnderline"},
    {145, "GetUnderline"},
    {146, "IndentRuler"},
    {147, "IsBullet"},
    {148, "GetTextEditMode"},
    {149, "FixupPTagBlockBullet"},
    {150, "SetFontCharFormat"},
    {151, "GetFontCharFormat"},
    {152, "SelectLine"},
    {153, "BalanceText"},
    {154, "SetSingleLineEdit"},
    {155, "FixupBlockBullet"},
    {156, "SetMargin"},
    {157, "PrepareFontForAsciiExport"},
    {158, "PrepareBulletForAsciiExport"},
    {159, "PrepareTextForHtmlExport"},
    {160, "AddToBulletMap"},
    {161, "ResetBulletMapUsedFlag"},
    {162, "ClearBulletMap"},
    {163, "GetHtmlParBullet"},
    {164, "IsBulletUsed"},
    {165, "DoSetFocus"},
    {166, "GetSingleLineEdit"},
    {167, "DoPreTranslateMessage"},
    {168, "TrimLeft"},
    {169, "TrimRight"},
    {170, "GetTextLeftMargin"},
    {171, "SetFText"},
    {172, "GetFText"},
    {173, "GetSelFText"},
    {174, "SetSelFText"},
    {175, "SetHtmlUserDir"},
    {176, "ResetHtmlFileNameCounter"},
    {177, "GetDominantCharFormat"},
    {178, "SetFormatFlag"},
    {179, "GetFormatFlag"},
    {180, "PrepareTextForRtfExport"},
    {181, "GetTextAlignment"},
    {182, "BulletParagraph"},
    {183, "BulletSelectedParagraph"},
    {184, "ReplaceSelectedParagraphBullet"},
    {185, "PrepareFontForSpellCheckExport"},
    {186, "InsertSymbol"},
    {187, "InsertPageBreak"},
    {188, "InsertSoftReturn"},
    {189, "GetMinimalDocHeight"},
    {190, "SetUnifontMode"},
    {191, "GetUnifontMode"},
    {192, "SetEditingScale"},
    {193, "GetEditingScale"},
    {194, "EnableUndo"},
    {195, "SetUseMSWordCompatibleHeight"},
    {196, "GetUseMSWordCompatibleHeight"},
    {197, "SetFontSizeDisplayLimit"},
    {198, "GetFontSizeDisplayLimit"},
    {199, "InsertPicture"},
    {200, "GetDibEnhMetaFileBits"},
    {201, "SetBackgroundTile"},
    {202, "SetHtmlFilePrefix"},
    {203, "SetStealthSelLength"},
    {204, "SetHilightColor"},
    {205, "GetGeneratedAuxFileList"},
    {206, "SetAutoTabShift"},
    {207, "SetRenderer"},
    {208, "FooterFText"},
    {209, "HeaderFText"},
    {210, "TabAlignment"},
    {211, "TabLocations"},
    {212, "dpTabAlignment"},
    {213, "dpTabLocations"},
    {-501, "BackColor"},
    {-514, "Enabled"},
    {-515, "hWnd"},
    {-504, "BorderStyle"},
    {-517, "Text"},
    {-552, "AboutBox"},
};

TEST_F(DispatchTest, EveryNameHasItsFixedDispid) {
    // The numbers 1 to 213 run without a gap, and six negative standard DISPIDs follow: 213 + 6 =
    // 219. An entry added to or dropped from the table stops the build here until the count is
    // changed with it.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 219, "the interface has 219 entries");
    for (const DispEntry& e : kEntries) EXPECT_EQ(IdOf(e.name), e.id) << e.name;
    // Names are looked up without regard to case; unknown names are refused.
    EXPECT_EQ(IdOf("docwidth"), 26);
    // GetIDsOfNames takes pointers to writable 16-bit characters, so the name is kept in a string
    // object and not passed as a literal.
    std::u16string unknown = u"NoSuchMember";
    LPOLESTR names[] = {unknown.data()};
    DISPID id = 0;
    EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(DispatchTest, RunPropertiesRefuseReadsAtDesignTimeOnly) {
    // Mode 1 is design time and mode 2 is run time; the test goes back to 2 before its last reads.
    control_->SetRunMode(1);
    EXCEPINFO info{};
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(Get(14, &out, &info), DISP_E_EXCEPTION);  // CurChar
    EXPECT_EQ(info.scode, CQLT32Ctrl::kDesignTimeReadError);
    // The strings in the exception record belong to the caller. The record was zeroed at the
    // start, so a string that wasn't filled in is null, which SysFreeString accepts.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    // Writing is always allowed; cached values read at design time.
    EXPECT_EQ(Put(14, VariantI4(3)), S_OK);
    EXPECT_EQ(GetI4(26), doc_->docWidth);  // DocWidth, cached
    // The method that answers the control reference is a run member too.
    VARIANT result;
    VariantInit(&result);
    // The refusal comes from Invoke, so it reaches the caller as DISP_E_EXCEPTION just as a
    // refused property read does.
    EXPECT_EQ(Call(123, {}, &result), DISP_E_EXCEPTION);
    control_->SetRunMode(2);
    EXPECT_EQ(Get(14, &out, nullptr), S_OK);
    // CurChar answers as a 16-bit integer, though it was written above as a 32-bit one.
    EXPECT_EQ(out.vt, VT_I2);
}

TEST_F(DispatchTest, ControlValuesAndCopiesRoundTrip) {
    // (DISPID, value): the control keeps them without the engine.
    const std::pair<DISPID, int32_t> cases[] = {{1, 7}, {2, 81}, {5, 11}, {108, 0x40000}, {109, 42}, {-504, 1}};
    // The DISPID is streamed into each check, since the line number alone wouldn't tell which row
    // of the table failed.
    for (auto [id, value] : cases) {
        ASSERT_EQ(Put(id, VariantI4(value)), S_OK) << id;
        EXPECT_EQ(GetI4(id), value) << id;
    }
    EXPECT_EQ(control_->m_controlId, 42);
    EXPECT_EQ(control_->m_eventMask, 0x40000);
    // Boolean properties answer VARIANT_TRUE.
    ASSERT_EQ(Put(3, VariantI4(1)), S_OK);
    VARIANT flag;
    VariantInit(&flag);
    ASSERT_EQ(Get(3, &flag, nullptr), S_OK);
    // The 1 written as an integer comes back as a VT_BOOL holding VARIANT_TRUE, which is -1, so a
    // host comparing the answer with 1 would see a difference.
    EXPECT_EQ(flag.vt, VT_BOOL);
    EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
    // Copies kept by the control: FileName and dpText.
    ASSERT_EQ(Put(34, VariantText("cv.qlt")), S_OK);
    EXPECT_EQ(GetText(34), "cv.qlt");
    ASSERT_EQ(Put(100, VariantText("para")), S_OK);
    EXPECT_EQ(GetText(100), "para");
    // The dispatch read and the member are both checked, which shows that the answer comes from
    // the control's own copy.
    EXPECT_EQ(control_->m_dpText, "para");
}

TEST_F(DispatchTest, WritesThatMarkTheControlModified) {
    // (DISPID, value) of the writes that mark the control modified.
    const std::pair<DISPID, int32_t> marking[] = {{4, 0}, {5, 1}, {108, 3}, {109, 9}, {110, 200}, {111, 400}, {-504, 1}};
    for (auto [id, value] : marking) {
        // The flag is cleared before each write, or the mark left by one property would hide
        // another that sets none.
        control_->SetModifiedFlag(FALSE);
        ASSERT_EQ(Put(id, VariantI4(value)), S_OK) << id;
        EXPECT_TRUE(control_->IsModified()) << id;
    }
    // Plain stores do not.
    const std::pair<DISPID, int32_t> plain[] = {{1, 2}, {2, 3}, {3, 1}, {26, 7000}};
    for (auto [id, value] : plain) {
        // Cleared here as well, because the loop above ends with the control marked modified.
        control_->SetModifiedFlag(FALSE);
        ASSERT_EQ(Put(id, VariantI4(value)), S_OK) << id;
        EXPECT_FALSE(control_->IsModified()) << id;
    }
}

TEST_F(DispatchTest, HeaderHeightAndBulletIndentAreDocumentFields) {
    // Read before this test writes anything: 360 is the bullet indent the document starts with.
    EXPECT_EQ(GetI4(111), 360);
    ASSERT_EQ(Put(110, VariantI4(720)), S_OK);
    ASSERT_EQ(Put(111, VariantI4(240)), S_OK);
    EXPECT_EQ(doc_->headerHeight, 720);
    EXPECT_EQ(doc_->bulletIndent, 240);
    EXPECT_EQ(GetI4(110), 720);
    EXPECT_EQ(GetI4(111), 240);
}

TEST_F(DispatchTest, ScrollBarStylesOutsideTheEnumerationAreIgnored) {
    for (DISPID id : {75, 76}) {
        // A valid style goes in first, so that after each refused value there is a known one, 2,
        // to find unchanged.
        ASSERT_EQ(Put(id, VariantI4(2)), S_OK);
        for (int32_t bad : {3, -1, 100}) {
            // A refused style is dropped silently: the write still answers S_OK, and only reading
            // the property back shows that nothing was stored.
            ASSERT_EQ(Put(id, VariantI4(bad)), S_OK);
            EXPECT_EQ(GetI4(id), 2) << id << " " << bad;
        }
        ASSERT_EQ(Put(id, VariantI4(1)), S_OK);
        EXPECT_EQ(GetI4(id), 1);
    }
    // Both loops ended with style 1. Reading the two members directly shows that each property has
    // its own store, with 76 behind the vertical bar and 75 behind the horizontal one.
    EXPECT_EQ(control_->m_scrollBarV, 1);
    EXPECT_EQ(control_->m_scrollBarH, 1);
}

TEST_F(DispatchTest, CachedPropertiesKeepTheControlsCopy) {
    // (DISPID, member): the setter stores the copy before the engine call.
    struct Case {
        DISPID id;
        int32_t value;
        // The copy is read through a function because it has to be looked up after the write, and
        // the members needn't share one type.
        std::function<int32_t()> copy;
    };
    const Case cases[] = {
        {7, 120, [this] { return control_->m_backPictureX; }},
        {12, 3, [this] { return control_->m_caretWidth; }},
        {13, 7, [this] { return control_->m_changeEventMask; }},
        {24, 3, [this] { return control_->m_dataType; }},
        {26, 8000, [this] { return control_->m_docWidth; }},
        {93, 1, [this] { return control_->m_writeProtect; }},
        {94, 2, [this] { return control_->m_dpAlignment; }},
    };
    for (const Case& c : cases) {
        // A failed write ends the test, since the comparison after it would only look at the old
        // copy.
        ASSERT_EQ(Put(c.id, VariantI4(c.value)), S_OK) << c.id;
        EXPECT_EQ(c.copy(), c.value) << c.id;
    }
}

TEST_F(DispatchTest, DataChangedIsTheModifiedFlag) {
    control_->SetModifiedFlag(TRUE);
    // Writing the property with 0 clears the flag that SetModifiedFlag set, and writing 1 further
    // down sets it again, so both directions go through Invoke.
    ASSERT_EQ(Put(105, VariantI4(0)), S_OK);
    EXPECT_FALSE(control_->IsModified());
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(Get(105, &v, nullptr), S_OK);
    EXPECT_EQ(v.boolVal, VARIANT_FALSE);
    ASSERT_EQ(Put(105, VariantI4(1)), S_OK);
    EXPECT_TRUE(control_->IsModified());
}

// A container's property notification sink: the DISPIDs it was told of.
struct NotifySink : IPropertyNotifySink {
    // Kept in order of arrival and with repeats, so a comparison with the whole vector also
    // catches a notification that is sent twice.
    std::vector<DISPID> changed;
    // Answers for the two interfaces a connection point needs from a sink and clears the out
    // pointer for others, as COM requires of a failed query.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IPropertyNotifySink) {
            *out = static_cast<IPropertyNotifySink*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The sink lives on the test's stack, so the counts are fixed numbers: they keep nothing
    // alive, and Release deletes nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    // S_OK allows the change; a sink that answered S_FALSE here would veto it.
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }
};

TEST_F(DispatchTest, DataChangedAnnouncesTheBoundProperty) {
    IConnectionPointContainer* container = nullptr;
    // The sink is attached the way a container does it: from the control's dispatch to its
    // connection point container, then to the point for property notifications, then Advise.
    ASSERT_EQ(disp_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &point), S_OK);
    NotifySink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    // Even false tells the container that InternalBound changed.
    ASSERT_EQ(Put(105, VariantI4(0)), S_OK);
    // Exactly one notification is expected, and its number is that of InternalBound (55), not that
    // of the property written (105).
    EXPECT_EQ(sink.changed, (std::vector<DISPID>{55}));
    // The connection ends before the sink goes out of scope, since the point would otherwise keep
    // a pointer to a dead stack object. The two references obtained above are given back after it.
    point->Unadvise(cookie);
    point->Release();
    container->Release();
}

TEST_F(DispatchTest, PicturesAreHeldEmptyAndReplaced) {
    // The background picture (72) and the palette (103) behave alike: a read answers an object
    // even when no picture has been set.
    for (DISPID id : {72, 103}) {
        VARIANT v;
        VariantInit(&v);
        ASSERT_EQ(Get(id, &v, nullptr), S_OK) << id;
        ASSERT_EQ(v.vt, VT_DISPATCH);
        ASSERT_NE(v.pdispVal, nullptr) << id;
        // Assigning the picture back keeps it and marks the control modified.
        control_->SetModifiedFlag(FALSE);
        // (The call takes the variant's reference.)
        EXPECT_EQ(Put(id, v), S_OK);
        EXPECT_TRUE(control_->IsModified());
    }
    // An ExtObjPicture assignment is handed to the engine once.
    VARIANT picture;
    VariantInit(&picture);
    ASSERT_EQ(Get(72, &picture, nullptr), S_OK);
    // The write takes over the reference in the variant, which is why the variant isn't cleared
    // afterwards.
    ASSERT_EQ(Put(30, picture), S_OK);
    IDispatch* taken = control_->TakeExtObjPicture();
    EXPECT_NE(taken, nullptr);
    // Taking the picture hands its reference to the caller, who has to release it. The control
    // then holds none, so a second take answers null.
    if (taken) taken->Release();
    EXPECT_EQ(control_->TakeExtObjPicture(), nullptr);
}

TEST_F(DispatchTest, DocumentSwitchesByDispid) {
    // (setter DISPID, getter DISPID, value, answer): booleans answer VARIANT_TRUE.
    const std::tuple<DISPID, DISPID, int32_t, int32_t> cases[] = {
        {140, 148, 2, 2}, {154, 166, 1, -1}, {178, 179, 5, 5}, {190, 191, 1, -1}, {195, 196, 1, -1}, {197, 198, 12, 12}};
    // Each setter is a method of its own with a separate getter. A switch set with 1 reads back as
    // -1, because VARIANT_TRUE becomes -1 as an integer; plain numbers such as the 12 for 197 and
    // 198 come back as they were.
    for (auto [set, get, value, answer] : cases) {
        ASSERT_EQ(Call(set, {VariantI4(value)}), S_OK) << set;
        EXPECT_EQ(CallI4(get), answer) << get;
    }
    EXPECT_EQ(doc_->textEditMode, 2);
    // The document itself holds 1 for this switch; the -1 seen above arises in the answer to the
    // host.
    EXPECT_EQ(doc_->singleLineEdit, 1);
    EXPECT_EQ(doc_->fontSizeDisplayLimit, 12);

    ASSERT_EQ(Call(192, {VariantI4(3), VariantI4(2)}), S_OK);
    EXPECT_EQ(doc_->editScaleNum, 3);
    EXPECT_EQ(doc_->editScaleDen, 2);
    short x = 0, y = 0;
    // Called directly on the control, with addresses of shorts for the two results.
    control_->GetEditingScale(&x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(short{3}, short{2}));

    ASSERT_EQ(Call(156, {VariantI4(1), VariantI4(2), VariantI4(3), VariantI4(4), VariantI4(5), VariantI4(6)}), S_OK);
    // The six margins land in the document's array in the order of the arguments, which six
    // different values make visible.
    EXPECT_EQ(std::vector<int32_t>(doc_->margins, doc_->margins + 6), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    doc_->selectionColour = 0x123456;
    VARIANT old;
    VariantInit(&old);
    ASSERT_EQ(Call(204, {VariantI4(0xFF)}, &old), S_OK);
    // The call answers the colour it replaces, so a host can keep it and put it back later.
    EXPECT_EQ(old.lVal, 0x123456);
    EXPECT_EQ(doc_->selectionColour, 0xFFu);
    EXPECT_EQ(CallI4(206, {VariantI4(90)}), 0);
    EXPECT_EQ(doc_->autoTabShift, 90);
    EXPECT_EQ(CallI4(170), 30);
}

TEST_F(DispatchTest, EnableUndoSwitchesRecording) {
    ASSERT_EQ(Call(194, {VariantI4(0)}), S_OK);
    // The document's field says the opposite of the argument: enabling with 0 leaves it nonzero,
    // meaning that recording is held off, and enabling with 1 brings it back to 0.
    EXPECT_NE(doc_->undo.suspended, 0);
    ASSERT_EQ(Call(194, {VariantI4(1)}), S_OK);
    EXPECT_EQ(doc_->undo.suspended, 0);
}

TEST_F(DispatchTest, UnderlineWordsComposeAndSplit) {
    // Style 2, double 1 and colour 5 make the word 0x905, and the second case below splits that
    // word into the same three values. Style 0 gives the word 0 here although the other two
    // arguments are set.
    EXPECT_EQ(control_->MakeUnderline(2, 1, 5), 0x905);
    EXPECT_EQ(control_->MakeUnderline(0, 1, 5), 0);
    struct { short word, style, dbl, colour; } cases[] = {
        {-1, 1, 0, 0}, {0x905, 2, 1, 5}, {static_cast<short>(0xF000), 99, 99, 16}};
    for (auto c : cases) {
        // The outs start at 99, so a 99 afterwards means that the call left that value alone. For
        // 0xF000 this holds for style and double, while the colour is still written, as 16.
        short style = 99, dbl = 99, colour = 99;
        control_->GetUnderline(c.word, &style, &dbl, &colour);
        EXPECT_EQ(style, c.style) << c.word;
        EXPECT_EQ(dbl, c.dbl) << c.word;
        EXPECT_EQ(colour, c.colour) << c.word;
    }
    // Through Invoke, by reference.
    short style = 0, dbl = 0, colour = 0;
    ASSERT_EQ(Call(145, {VariantI4(0x905), VariantRef(&style), VariantRef(&dbl), VariantRef(&colour)}), S_OK);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(colour, 5);
}

TEST_F(DispatchTest, ARecordIsLentByNumber) {
    // The rectangle crosses the 32-bit parameter as the number of its
    // lease, not as a cut address.
    RECT rect{-1, -1, -1, -1};
    // The tag marks the paragraph as the block that the call below asks for, with 6 as both its
    // first and its last tag.
    AddPar("one")->parTag = 6;
    ASSERT_EQ(control_->GetPageCount(), 1);  // lays the page out
    // The lease has to outlast the call: its number stops being accepted once the lease ends.
    platform::Handle32Lease lease(&rect);
    const VARIANT arg = VariantI4(lease.Number());
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Call(133, {VariantI4(6), VariantI4(6), VariantI4(0), arg}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    // The block reaches across the full document width, so neither edge keeps the -1 it started
    // with.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, doc_->docWidth);
}

// ---- measuring methods (engine level: the document built directly)

TEST_F(DispatchTest, LineCountLeavesOutTrailingEmptyParagraphs) {
    // A document without paragraphs still counts one line, the same as a document with one empty
    // paragraph.
    EXPECT_EQ(control_->GetLineCount(), 1);  // no paragraphs
    AddPar("");
    EXPECT_EQ(control_->GetLineCount(), 1);
    AddPar("first");
    AddPar("");
    AddPar("second");
    const int32_t before = control_->GetLineCount();
    int32_t lines = 0;
    // The expected number is summed from the laid-out paragraphs themselves, so the test doesn't
    // depend on how the font wraps the words.
    for (int i = 0; i < 4; ++i) lines += static_cast<int32_t>(ParAt(doc_, i)->lines.count);
    EXPECT_EQ(before, lines);  // the empty paragraphs before the last text count
    EXPECT_GE(before, 2);
    // Three empty paragraphs after the last text change nothing, while those before "first" and
    // between the two texts were counted above.
    for (int i = 0; i < 3; ++i) AddPar("");
    EXPECT_EQ(control_->GetLineCount(), before);
    EXPECT_EQ(CallI4(126), before);
    // Measuring sends no notification and leaves the control unmodified.
    control_->m_eventMask = 0x7;
    control_->SetModifiedFlag(FALSE);
    control_->GetLineCount();
    EXPECT_EQ(control_->m_eventMask, 0x7);
    EXPECT_FALSE(control_->IsModified());
}

TEST_F(DispatchTest, MinimalHeightLeavesOutTrailingEmptyParagraphs) {
    // Without paragraphs the height is 0, unlike the line count, which answers 1 for the same
    // document.
    EXPECT_EQ(control_->GetMinimalDocHeight(), 0);
    AddPar("a");
    AddPar("");
    AddPar("b");
    const int32_t height = control_->GetMinimalDocHeight();
    int32_t sum = 0;
    // The empty paragraph between "a" and "b" adds its height; the two added after "b" don't.
    for (int i = 0; i < 3; ++i) sum += ParAt(doc_, i)->height;
    EXPECT_EQ(height, sum);
    AddPar("");
    AddPar("");
    EXPECT_EQ(control_->GetMinimalDocHeight(), height);
}

TEST_F(DispatchTest, LineExtentOfMissingLinesIsZero) {
    EXPECT_EQ(control_->GetLineExtent(0), 0);
    AddPar("word");
    const int32_t width = control_->GetLineExtent(0);
    EXPECT_GT(width, 0);
    EXPECT_EQ(control_->GetLineExtent(-5), width);  // a negative line counts as 0
    EXPECT_EQ(control_->GetLineExtent(1), 0);
    // The same line past the end is reported in two ways: as extent 0 by GetLineExtent, but as -1
    // by SelectLine, where 0 means success.
    EXPECT_EQ(control_->SelectLine(1), -1);
}

TEST_F(DispatchTest, BalanceTextLeavesTwoParagraphsAlone) {
    AddPar(std::string(400, 'x'));
    AddPar("second");
    const int32_t width = control_->GetDocWidth();
    // The call answers the document width, so a document it doesn't balance gives back the width
    // it already had.
    EXPECT_EQ(control_->BalanceText(), width);
    EXPECT_EQ(control_->GetDocWidth(), width);
}

TEST_F(DispatchTest, PageCountOfASinglePage) {
    // A document without paragraphs has no page, where the line count would still answer 1.
    EXPECT_EQ(control_->GetPageCount(), 0);
    AddPar("one");
    EXPECT_EQ(control_->GetPageCount(), 1);
    EXPECT_EQ(CallI4(135), 1);
}

TEST_F(DispatchTest, PageCountOfSeveralPages) {
    // The paragraphs are laid out as they are added, because the page height below is derived from
    // the first one's measured height.
    for (const char* text : {"one", "two", "three"}) ASSERT_EQ(EnsureParLayout(doc_, AddPar(text)), 1);
    const int32_t line = ParAt(doc_, 0)->height;
    ASSERT_GT(line, 0);
    control_->SetPageHeight(2 * line);  // two lines a page: three lines make two pages
    EXPECT_EQ(control_->GetPageCount(), 2);
    EXPECT_EQ(CallI4(135), 2);
    // Two empty paragraphs more: the third page holds only the empty last one and is not counted.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(EnsureParLayout(doc_, AddPar("")), 1);
    // With the page height set again, five one-line paragraphs at two a page make pages of 2, 2
    // and 1. The second page holds "three" and an empty paragraph and still counts; the last holds
    // just an empty one.
    control_->SetPageHeight(2 * line);
    ASSERT_EQ(doc_->pageList.count, 3);
    EXPECT_EQ(control_->GetPageCount(), 2);
}

TEST_F(DispatchTest, SelAllFTextDefaultsTheFormat) {
    EXPECT_EQ(control_->m_selFType, 4);
    // The text itself doesn't matter here: the test looks at the format the call leaves in
    // m_selFType. Format 0 turns into 81, while 3 is kept as given. The returned string is the
    // caller's to free.
    BSTR text = control_->GetSelAllFText(0);
    SysFreeString(text);
    EXPECT_EQ(control_->m_selFType, 81);
    text = control_->GetSelAllFText(3);
    SysFreeString(text);
    EXPECT_EQ(control_->m_selFType, 3);
}

TEST_F(DispatchTest, StealthSelLengthMovesOnlyTheCacheEnd) {
    AddPar("abc");
    AddPar("defg");
    // All four positions start at the same place, paragraph 0, character 1, so a change to one of
    // those compared below would stand out.
    doc_->selStart = doc_->selEnd = doc_->anchor = doc_->cursor = TEXTPOS{0, 1, nullptr};
    const TEXT before = *doc_;
    control_->SetStealthSelLength(4);  // "bc", the break (2), then one into "defg"
    // Counted from character 1, "bc" takes two of the four and the break the other two, which puts
    // the cached end at paragraph 1, character 0.
    EXPECT_EQ(control_->GetControlData()->selEndPar, 1);
    EXPECT_EQ(control_->GetControlData()->selEndChar, 0);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, before.selStart));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, before.selEnd));
    EXPECT_TRUE(TextPosEqual(doc_->cursor, before.cursor));
    // Refused while a stream operation runs and for a negative length.
    control_->GetControlData()->selEndPar = 7;
    control_->SetStealthSelLength(-1);
    doc_->streamBusy = 1;
    control_->SetStealthSelLength(2);
    // The flag is taken back by hand, since the test set it without a stream operation that would
    // clear it.
    doc_->streamBusy = 0;
    EXPECT_EQ(control_->GetControlData()->selEndPar, 7);
}

TEST_F(DispatchTest, InsertPictureRefusesDuringAStreamOperation) {
    AddPar("x");
    doc_->streamBusy = 1;
    // The two ways to insert nothing have different answers: 0 when a stream operation is running,
    // and 1 further down when the file can't be loaded.
    EXPECT_EQ(control_->InsertPicture("missing.bmp"), 0);
    doc_->streamBusy = 0;
    EXPECT_EQ(ParAt(doc_, 0)->charCount, 1);
    // A file that can't be loaded is a failed insertion.
    EXPECT_EQ(control_->InsertPicture("/nonexistent/missing.bmp"), 1);
    EXPECT_EQ(ParAt(doc_, 0)->charCount, 1);
}

TEST_F(DispatchTest, QltStructAnswersTheControlsNumber) {
    EXPECT_EQ(CallI4(123), ControlStructValue(control_));
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Call(123, {}, &result), S_OK);
    // The type is checked apart from the value, because reading through CallI4 asks just for a
    // number.
    EXPECT_EQ(result.vt, VT_I4);
}

TEST_F(DispatchTest, AboutBoxWithoutTheModulesDialogShowsNothing) {
    // This program holds no dialog resource 1: the modal dialog can't be
    // made and the call comes back at once.
    EXPECT_EQ(IdOf("AboutBox"), DISPID_ABOUTBOX);
    EXPECT_EQ(Call(DISPID_ABOUTBOX, {}), S_OK);
    // Looking for a window with the dialog's title makes sure that none was left behind by the
    // call.
    EXPECT_EQ(platform::testing::FindWindowByText("About QLT32 Control"), nullptr);
}

TEST_F(DispatchTest, GetDibBitsWithoutAnObjectIsZero) {
    AddPar("text");
    LONG width = -1, height = -1;
    BOOL isDib = -1;
    EXPECT_EQ(control_->GetDibEnhMetaFileBits(0, 0, &width, &height, &isDib), 0);
    // Without an object the outs aren't written, so a caller finds its own starting value, here
    // -1.
    EXPECT_EQ(width, -1);
}

// A control whose message filter records what it was offered.
class FilterControl : public CQLT32Ctrl {
public:
    // The address of the last message offered, kept as a pointer so that the test can tell the
    // lent message from a copy of it.
    MSG* offered = nullptr;
    BOOL PreTranslateMessage(MSG* message) override {
        offered = message;
        return message->message == WM_KEYDOWN;
    }
};

TEST_F(DispatchTest, DoPreTranslateMessageTakesTheLentMessage) {
    // The fixture's control is replaced, so disp_ has to be fetched again: the old pointer
    // belonged to the deleted control.
    delete control_;
    auto* control = new FilterControl();
    control_ = control;
    disp_ = control_->GetIDispatch(FALSE);
    MSG key{};
    key.message = WM_KEYDOWN;
    MSG other{};
    other.message = WM_NULL;
    platform::Handle32Lease keyLease(&key), otherLease(&other);
    // The filter's answer passes through to the host: a key message gives TRUE, read as -1, and
    // the WM_NULL message gives 0.
    EXPECT_EQ(CallI4(167, {VariantI4(keyLease.Number())}), -1);
    EXPECT_EQ(control->offered, &key);  // the message itself, not a copy
    EXPECT_EQ(CallI4(167, {VariantI4(otherLease.Number())}), 0);
    EXPECT_EQ(control->offered, &other);
    // Cleared first, or the address left by the previous call would look like a message offered
    // for number 0.
    control->offered = nullptr;
    EXPECT_EQ(CallI4(167, {VariantI4(0)}), 0);  // no message: nothing is offered
    EXPECT_EQ(control->offered, nullptr);
}

TEST_F(DispatchTest, SubclassEditRefusesWhatIsNotAWindow) {
    EXPECT_EQ(CallI4(137, {VariantI4(0)}), 0);
    EXPECT_EQ(CallI4(137, {VariantI4(0x12345678)}), 0);
    // This number belongs to a live handle, but of another kind, so being a known handle isn't
    // enough.
    EXPECT_EQ(CallI4(137, {VariantI4(platform::HandleNumber(refDC_))}), 0);  // a device context
    HWND gone = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    // The window is destroyed before its number is passed, which covers a handle that was once
    // valid.
    ASSERT_TRUE(DestroyWindow(gone));
    EXPECT_EQ(CallI4(137, {VariantI4(platform::HandleNumber(gone))}), 0);  // a destroyed window
}

}  // namespace

namespace {

// An embedded object whose data is four known bytes.
struct DataObject : EXTOBJ {
    // Reports four bytes even when there is no buffer or it is too small, and copies just when all
    // four fit, so a caller can ask for the size first.
    int GetData(int bufferSize, void* buffer, int*, int*, int*) override {
        if (buffer && bufferSize >= 4) std::memcpy(buffer, "DATA", 4);
        return 4;
    }
};

// A second kind of number besides the one that leases use. The test registers the same record
// under it to show that the kind counts as well as the address.
const platform::Handle32Kind kOtherRecords{"other records"};

TEST_F(DispatchTest, EveryRecordMethodUsesOnlyALiveLease) {
    // Dispatch level: each method is called with the number of a lease that
    // has ended, with another kind's number for the same record, and with a
    // live lease.  The record holds what the method needs in every call; the
    // first two leave it and the document as they were (a record of
    // pointers such as the drawing request would crash if it were read).
    ForgetControl();
    // The message filter control stands in for the fixture's own here, as one of the cases needs
    // to see which message was offered.
    auto* filter = new FilterControl();
    UseControl(filter);
    AddPar("hello world")->parTag = 6;
    ASSERT_EQ(control_->GetPageCount(), 1);
    {
        TEXTCTX ctx(control_);
        doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{0, 11, nullptr};
        // The object goes in as one character after the eleven of "hello world", which makes the
        // text length 12. It gives the GetDibEnhMetaFileBits case something to read.
        ctx.InsertString("\r", 15, 0, new DataObject, 0);
    }
    doc_ = EnsureControlDocument(control_);
    ASSERT_EQ(control_->TextLength(), 12);

    // Fetches the document again and sets selection, anchor and cursor together, all within
    // paragraph 0.
    auto select = [&](int32_t from, int32_t to) {
        doc_ = EnsureControlDocument(control_);
        doc_->selStart = doc_->anchor = TEXTPOS{0, from, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{0, to, nullptr};
    };
    auto faceOfSelection = [&] {
        tagDatCharFormatEx rec{};
        rec.cbSize = kCharFormatPartSize;
        rec.dwMask = kCharFormatFace;
        // The temporary lease lives to the end of the full expression, so its number is valid for
        // the whole call and lapses right after it.
        control_->GetFontCharFormat(platform::Handle32Lease(&rec).Number());
        return std::string(rec.szFaceName);
    };
    // Builds a record whose mask names the fields that count. The face is copied with strcpy, so
    // it has to fit in szFaceName together with its end.
    auto charFormat = [](uint32_t mask, const char* face) {
        tagDatCharFormatEx rec{};
        rec.cbSize = kCharFormatPartSize;
        rec.dwMask = mask;
        std::strcpy(rec.szFaceName, face);
        return rec;
    };

    // The drawing request draws into a white bitmap.
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's device context because a new memory context holds a
    // one-pixel monochrome bitmap, and one made from it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 100);
    ReleaseDC(nullptr, screen);
    HDC canvas = CreateCompatibleDC(nullptr);
    // The original bitmap is kept, since it has to go back into the context before the new one can
    // be deleted.
    HGDIOBJ oldBitmap = SelectObject(canvas, bitmap);
    CDC draw;
    draw.Attach(canvas);
    // Tells whether something was drawn: one pixel that isn't pure white is enough.
    auto inked = [&] {
        for (int y = 0; y < 100; y += 1)
            for (int x = 0; x < 400; x += 1)
                if (GetPixel(canvas, x, y) != RGB(255, 255, 255)) return true;
        return false;
    };
    LONG width = 0, height = 0;
    BOOL isDib = FALSE;
    // Builds new by-reference arguments at each call, all pointing at the same three locals, so
    // the callee has valid places to write to.
    auto refs = [&] {
        VARIANT w, h, d;
        VariantInit(&w);
        VariantInit(&h);
        VariantInit(&d);
        w.vt = h.vt = VT_BYREF | VT_I4;
        w.plVal = &width;
        h.plVal = &height;
        d.vt = VT_BYREF | VT_BOOL;
        d.pboolVal = reinterpret_cast<VARIANT_BOOL*>(&isDib);
        return std::vector<VARIANT>{w, h, d};
    };

    using Bytes = std::vector<unsigned char>;
    // One method under test. The loop below calls fill once, then args with two refused numbers
    // and one live number, and asks used after each call; fill also resets state outside the
    // record that used looks at.
    struct Case {
        const char* method;
        DISPID id;
        std::function<void(Bytes&)> fill;                     // the record the method needs
        std::function<std::vector<VARIANT>(LONG)> args;       // the call with the record's number
        std::function<bool(const Bytes&)> used;               // what the method did with it
    };
    // The text length just before the calls of a case. The loop stores it after fill, and the
    // SetSelFText case expects it to grow by the five characters of "lent ".
    LONG length = 0;
    const Case cases[] = {
        {"GetPTagBlockRect", 133, [](Bytes& b) { *reinterpret_cast<RECT*>(b.data()) = RECT{-1, -1, -1, -1}; },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(6), VariantI4(6), VariantI4(0), VariantI4(n)}; },
         [&](const Bytes& b) { return reinterpret_cast<const RECT*>(b.data())->right == doc_->docWidth; }},
        {"ScaledFormatRange", 134,
         [&](Bytes& b) {
             // The bitmap is whitened before the record is filled, so ink found afterwards comes
             // from this case's own calls.
             PatBlt(canvas, 0, 0, 400, 100, WHITENESS);
             *reinterpret_cast<CQLT32Ctrl::_formatrangeEx*>(b.data()) =
                 CQLT32Ctrl::_formatrangeEx{&draw, refDC_, RECT{0, 0, 6000, 1500}, RECT{0, 0, 6000, 1500}};
         },
         [](LONG n) {
             return std::vector<VARIANT>{VariantI4(n), VariantI4(1), VariantI4(1), VariantI4(0), VariantI4(0),
                                         VariantI4(1), VariantI4(0)};
         },
         [&](const Bytes&) { return inked(); }},
        {"GetFontCharFormat", 151,
         [&](Bytes& b) {
             // Selects "hello", so the answer is the face of real text. The record's face starts
             // empty, and a face name in it afterwards means that the method wrote one.
             select(0, 5);
             *reinterpret_cast<tagDatCharFormatEx*>(b.data()) = charFormat(kCharFormatFace, "");
         },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(n)}; },
         [](const Bytes& b) { return reinterpret_cast<const tagDatCharFormatEx*>(b.data())->szFaceName[0] != 0; }},
        {"GetDominantCharFormat", 177,
         [&](Bytes& b) { *reinterpret_cast<tagDatCharFormatEx*>(b.data()) = charFormat(kCharFormatFace, ""); },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(n)}; },
         [](const Bytes& b) { return reinterpret_cast<const tagDatCharFormatEx*>(b.data())->szFaceName[0] != 0; }},
        {"SetFontCharFormat", 150,
         [&](Bytes& b) {
             select(0, 5);
             *reinterpret_cast<tagDatCharFormatEx*>(b.data()) = charFormat(kCharFormatFace, "Courier New");
         },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(n)}; },
         [&](const Bytes&) {
             // The change is looked for in the document and not in the record: the word is
             // selected again and its face read back through a lease of its own.
             select(0, 5);
             return faceOfSelection() == "Courier New";
         }},
        {"DoPreTranslateMessage", 167,
         [&](Bytes& b) {
             // Cleared so that a pointer from an earlier call can't pass for this one.
             filter->offered = nullptr;
             reinterpret_cast<MSG*>(b.data())->message = WM_KEYDOWN;
         },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(n)}; },
         [&](const Bytes& b) { return filter->offered == reinterpret_cast<const MSG*>(b.data()); }},
        {"GetDibEnhMetaFileBits", 200, [](Bytes&) {},
         [&](LONG n) {
             // Here the record is a plain buffer, and used looks for the object's four bytes at
             // its start.
             std::vector<VARIANT> args{VariantI4(16), VariantI4(n)};
             for (const VARIANT& v : refs()) args.push_back(v);
             return args;
         },
         [](const Bytes& b) { return std::memcmp(b.data(), "DATA", 4) == 0; }},
        {"SetSelFText", 174,
         [&](Bytes& b) {
             // An empty selection at the start makes the write an insertion that replaces no text.
             select(0, 0);
             std::strcpy(reinterpret_cast<char*>(b.data()), "lent ");
         },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(n)}; },
         [&](const Bytes&) { return control_->TextLength() == length + 5; }},
        {"SetFText", 171, [](Bytes& b) { std::strcpy(reinterpret_cast<char*>(b.data()), "lent text"); },
         [](LONG n) { return std::vector<VARIANT>{VariantI4(n)}; },
         [&](const Bytes&) { return control_->TextLength() == 9; }},
    };
    // The cases share one document, so their order counts: the SetSelFText case takes the text
    // from 12 to 17 characters, and SetFText comes last because it replaces the whole text with
    // the nine of "lent text".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // One buffer serves all the cases, with room for the drawing request and the character
        // format together. The 0xA5 filling makes stray writes show in the comparison, and the
        // zero in the last byte ends a string that runs that far.
        Bytes record(sizeof(CQLT32Ctrl::_formatrangeEx) + sizeof(tagDatCharFormatEx) + 64, 0xA5);
        record.back() = 0;
        c.fill(record);
        // Copied after fill, so the comparison below covers what the case put in as well as the
        // bytes around it.
        const Bytes before = record;
        length = control_->TextLength();

        int32_t ended = 0;
        {
            platform::Handle32Lease lease(record.data());
            // The number outlives its lease on purpose: the block ends the lease, and the record
            // itself is still there at the same address.
            ended = lease.Number();
        }
        const auto foreign = static_cast<LONG>(platform::Handle32Register(kOtherRecords, record.data()));
        for (const LONG refused : {ended, foreign}) {
            // A refused number isn't an error to the host: the call answers S_OK and does nothing.
            EXPECT_EQ(Call(c.id, c.args(refused)), S_OK);
            EXPECT_EQ(record, before) << "the record was touched";
            EXPECT_FALSE(c.used(record)) << "the record was used";
        }
        // The foreign number is dropped before the next case, which makes a new buffer and
        // registers it again.
        platform::Handle32Forget(kOtherRecords, record.data());

        // The same record is now lent properly. Without this half, a method that did nothing at
        // all would pass the checks above.
        platform::Handle32Lease lease(record.data());
        EXPECT_EQ(Call(c.id, c.args(lease.Number())), S_OK);
        EXPECT_TRUE(c.used(record)) << "the lent record was not used";
    }

    // The order matters: the CDC gives up the context so that it isn't deleted twice, and the
    // bitmap leaves the context before it is deleted.
    draw.Detach();
    SelectObject(canvas, oldBitmap);
    DeleteDC(canvas);
    DeleteObject(bitmap);
}

TEST_F(DispatchTest, FormatDeviceHandlesCrossAsTheirNumbers) {
    HDC other = CreateCompatibleDC(nullptr);
    control_->SetFormatDC(platform::HandleNumber(other));
    EXPECT_EQ(EnsureControlDocument(control_)->refDC, other);
    // Reading the device back through Invoke gives the same number that went in, so a host can
    // keep it and hand it over again later.
    EXPECT_EQ(CallI4(128), platform::HandleNumber(other));
    // A deleted device context and a window's handle are ignored.
    HDC gone = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(gone));
    HWND window = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Three numbers that don't name a live device context: a deleted one, a window, and a value
    // that came from no handle in this test.
    for (const LONG refused : {platform::HandleNumber(gone), platform::HandleNumber(window), LONG{0x12345678}}) {
        EXPECT_EQ(Call(127, {VariantI4(refused)}), S_OK);
        EXPECT_EQ(Call(136, {VariantI4(refused), VariantI4(3), VariantI4(4)}), S_OK);
        // The device set at the start is still in place after both setters, the plain one and the
        // scaled one, were called with the refused number.
        EXPECT_EQ(EnsureControlDocument(control_)->refDC, other) << refused;
    }
    DestroyWindow(window);
    // 0 formats for the screen on the control's own device context.
    EXPECT_EQ(Call(127, {VariantI4(0)}), S_OK);
    EXPECT_EQ(EnsureControlDocument(control_)->refDC, control_->m_formatMemoryDC.dc);
    EXPECT_EQ(CallI4(128), platform::HandleNumber(control_->m_formatMemoryDC.dc));
    // Deleted last, after the format device was switched to the control's own, so the document no
    // longer refers to it.
    DeleteDC(other);
}

}  // namespace
