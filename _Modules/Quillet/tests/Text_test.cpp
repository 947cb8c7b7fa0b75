/*
 * Checks the document model, extension objects, unit conversion, drawing contexts and control
 * events by calling them directly and comparing return values and fields. Most of the model tests
 * allocate a TEXT, run Init before anything else, add paragraphs at the end, then call FreeText
 * and finally DeletingDtor. Two counting subclasses hold static totals of live instances, and
 * several checks expect absolute numbers, so a test that leaks an instance would upset later ones.
 * The pixel factors, the font table and the list of live controls are shared by the whole process;
 * tests that list a control take it off again before it goes out of scope.
 */
#include "formats/ExtObj.h"
#include "model/Fonts.h"
#include "model/HeadFoot.h"
#include "layout/Units.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include "tests/ParFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Appends a paragraph of the text in the default font (the index is the
// paragraph's place, always the end here).
TEXTPAR* NewPar(TEXT* doc, int index, const char* text) {
    TestParRuns runs;
    // One run of font 0 that reaches to kParEnd covers the paragraph whatever its length.
    runs.fonts = {{0, kParEnd}};
    TEXTPAR* par = AppendTestPar(doc, text, runs);
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer.
    EXPECT_EQ(ParAt(doc, index), par);
    return par;
}

// IsDocEmpty has three answers: 1 without paragraphs, 2 for a single empty paragraph and 0 beyond
// that, so two empty paragraphs already count as content. FreeText takes the paragraphs but leaves
// the TEXT itself, which is why it can still be asked afterwards.
TEST(TextTest, IsDocEmptyTable) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 11520, 70);
    EXPECT_EQ(IsDocEmpty(doc), 1);
    NewPar(doc, 0, "");
    EXPECT_EQ(IsDocEmpty(doc), 2);
    NewPar(doc, 1, "");
    EXPECT_EQ(IsDocEmpty(doc), 0);
    FreeText(doc);
    EXPECT_EQ(IsDocEmpty(doc), 1);
    doc->DeletingDtor(1);
}

TEST(TextTest, InitSetsTheDocumentDefaults) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 8640, 70);
    EXPECT_EQ(doc->docWidth, 8640);
    EXPECT_EQ(doc->docHeight, 70);
    EXPECT_EQ(doc->printScaleNum, 1);
    EXPECT_EQ(doc->printScaleDen, 1);
    EXPECT_EQ(doc->pageList.ElementSize(), 16u);
    EXPECT_EQ(doc->pageList.GrowthStep(), 10u);
    // The elements are pointer-sized: the list refers to paragraphs and does not hold them in
    // place.
    EXPECT_EQ(doc->parList.ElementSize(), sizeof(void*));
    FreeText(doc);
    doc->DeletingDtor(1);
}

TEST(TextTest, IteratorsAndPositions) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 11520, 70);
    PARITER it{};
    it.Init(doc);
    EXPECT_EQ(it.index, 0);
    // Index 0 is also where the iterator stands in a document without paragraphs, so only the null
    // pointer tells that there is nothing there.
    EXPECT_EQ(it.Par(), nullptr);
    TEXTPAR* a = NewPar(doc, 0, "ab");
    TEXTPAR* b = NewPar(doc, 1, "cd");
    it.Init(doc);
    EXPECT_EQ(it.Par(), a);
    EXPECT_EQ(it.Next(), b);
    EXPECT_EQ(it.Next(), nullptr);
    // Stepping off the end leaves the index at 2, one past the last paragraph, so Prev comes back
    // to b and not to a.
    EXPECT_TRUE(it.IsAt(2));
    EXPECT_EQ(it.Prev(), b);
    EXPECT_EQ(it.Seek(-1), nullptr);
    EXPECT_TRUE(it.IsBefore(0));

    // The paragraph decides before the offset: p and q share paragraph 1 and differ by 3 against
    // 4, while r follows q although its offset is 0.
    TEXTPOS p{1, 3, nullptr}, q{1, 4, nullptr}, r{2, 0, nullptr};
    EXPECT_TRUE(TextPosLess(p, q));
    EXPECT_TRUE(TextPosLess(q, r));
    EXPECT_FALSE(TextPosLess(q, q));
    EXPECT_TRUE(TextPosLessEqual(q, q));
    // Equality ignores the chunk pointer: null and the address of p still match when paragraph and
    // offset agree.
    EXPECT_TRUE(TextPosEqual(p, TEXTPOS{1, 3, reinterpret_cast<TEXTCHUNK*>(&p)}));
    TEXTPOS c{9, 9, reinterpret_cast<TEXTCHUNK*>(&r)};
    CopyTextPos(&c, &p);
    EXPECT_EQ(c.par, 1);
    EXPECT_EQ(c.chr, 3);
    EXPECT_EQ(c.chunk, reinterpret_cast<TEXTCHUNK*>(&r));  // only paragraph and offset are copied
    FreeText(doc);
    doc->DeletingDtor(1);
}

// The destructor overrides a virtual one, so an object deleted through an EXTOBJ pointer is
// counted too.
struct CountedObject : EXTOBJ {
    static int alive;
    CountedObject() { ++alive; }
    ~CountedObject() override { --alive; }
};
int CountedObject::alive = 0;

// The copy gets its own text and run storage, but its object array holds the same pointers. One
// paragraph alone may therefore release the objects; releasing them through both would destroy
// each twice.
TEST(TextTest, CopyParagraphIsDeepButSharesObjects) {
    TEXTPAR src{};
    src.text = static_cast<char*>(std::calloc(8, 1));
    std::strcpy(src.text, "a\nb");
    src.charCount = 3;
    src.textSize = 2;  // smaller than the text: the copy takes length + 4
    DAConstruct__(8, &src.colourRuns, 2, 1);
    *src.colourRuns.At<TEXTRUN>(0) = TEXTRUN{255, kParEnd};
    EXTOBJ* obj = new CountedObject();
    DAConstruct__(kPtrElemSize, &src.objects, 2, 1);
    *src.objects.At<EXTOBJ*>(0) = obj;

    TEXTPAR dst{};
    ASSERT_EQ(CopyParagraph(&dst, &src), 0);
    EXPECT_NE(dst.text, src.text);
    EXPECT_STREQ(dst.text, "a\nb");
    EXPECT_NE(dst.colourRuns.storage, src.colourRuns.storage);
    EXPECT_EQ(dst.colourRuns.At<TEXTRUN>(0)->value, 255);
    EXPECT_EQ(*dst.objects.At<EXTOBJ*>(0), obj);
    EXPECT_EQ(CountedObject::alive, 1);

    // A null source empties the destination, and the comparison with a zeroed TEXTPAR shows that
    // no pointer or count survives. Only a null destination is an error.
    EXPECT_EQ(CopyParagraph(&dst, nullptr), 0);
    TEXTPAR zero{};
    EXPECT_EQ(std::memcmp(&dst, &zero, sizeof zero), 0);
    EXPECT_EQ(CopyParagraph(nullptr, &src), -1);

    // The count goes from 1 to 0 here, so emptying dst above did not destroy the object they
    // shared.
    ReleaseParObjects(&src);
    EXPECT_EQ(CountedObject::alive, 0);
    CopyParagraph(&src, nullptr);
}

// The first paragraph has its object only in the object list, the second only in a chunk. Both
// must be destroyed, which takes the count from 2 to 0 before the stranger is added to it.
TEST(TextTest, FreeTextDestroysObjectsThroughChunksOrTheObjectList) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 11520, 70);
    TEXTPAR* listed = NewPar(doc, 0, "\n");
    DAConstruct__(kPtrElemSize, &listed->objects, 2, 1);
    *listed->objects.At<EXTOBJ*>(0) = new CountedObject();
    TEXTPAR* chunked = NewPar(doc, 1, "x\n");
    DAConstruct__(sizeof(TEXTCHUNK), &chunked->chunks, 2, 2);
    *chunked->chunks.At<TEXTCHUNK>(0) = TEXTCHUNK{};
    // The text chunk takes one character, so the object in chunk 1 starts at offset 1, as
    // FindExtObj reports below.
    chunked->chunks.At<TEXTCHUNK>(0)->count = 1;
    TEXTCHUNK* oc = chunked->chunks.At<TEXTCHUNK>(1);
    oc->object = new CountedObject();
    oc->width = 0;
    oc->kindFlags = kChunkObject;
    chunked->layoutFlags = kParChunksValid;
    EXPECT_EQ(CountedObject::alive, 2);

    int par = -1, chunk = -1, offset = -1;
    EXPECT_EQ(FindExtObj(doc, oc->object, &par, &chunk, &offset), 1);
    EXPECT_EQ(par, 1);
    EXPECT_EQ(chunk, 1);
    EXPECT_EQ(offset, 1);
    // This object is a local and belongs to no paragraph, so the search fails and FreeText never
    // reaches it.
    CountedObject stranger;
    EXPECT_EQ(FindExtObj(doc, &stranger, &par, &chunk, &offset), 0);

    FreeText(doc);
    EXPECT_EQ(CountedObject::alive, 1);  // only the stranger remains
    doc->DeletingDtor(1);
}

// CountedObject overrides nothing but the destructor, so these answers come from EXTOBJ.
TEST(ExtObjTest, BaseAnswersTheDefaults) {
    CountedObject o;
    EXPECT_EQ(o.kind, kExtObjKindObject);
    EXPECT_EQ(o.GetName(), nullptr);
    EXPECT_EQ(o.GetNumber(), 0);
    EXPECT_EQ(o.Insert("x"), 1);
    EXPECT_EQ(o.Write(nullptr, "rtf"), 1);
    EXPECT_EQ(o.SetParam(nullptr, 0, "v", 0), -1);
    EXPECT_EQ(o.GetParam(nullptr, 0, nullptr, 0), -1);
    // The name starts as a non-null value so that the test can see it cleared although the call
    // fails. It is no real string and must not be freed.
    BSTR name = reinterpret_cast<BSTR>(&o);
    EXPECT_EQ(o.GetParamName(nullptr, 0, &name), -1);
    EXPECT_EQ(name, nullptr);
    CountedObject copy;
    // Sameness here is identity: a second object of the same class does not match.
    EXPECT_EQ(o.IsSame(&o), 1);
    EXPECT_EQ(o.IsSame(&copy), 0);
}

struct CountedGroup : LISTELEMENT {
    static int alive;
    CountedGroup() { ++alive; }
    ~CountedGroup() override { --alive; }
};
int CountedGroup::alive = 0;

TEST(ExtObjTest, HiddenBlocksDieWholeFromTheHeadAndAloneElsewhere) {
    CountedGroup* g[4];
    for (auto*& x : g) x = new CountedGroup();
    // LinkAfter places the element behind its argument, so the loop starts at 1 and builds the
    // chain 0, 1, 2, 3.
    for (int i = 1; i < 4; ++i) g[i]->LinkAfter(g[i - 1]);
    EXPECT_EQ(g[0]->next, g[1]);
    EXPECT_EQ(g[2]->prev, g[1]);
    RECT r{};
    g[0]->GetRect(&r);
    EXPECT_EQ(r.right, 1);
    EXPECT_EQ(r.bottom, 1);
    EXPECT_EQ(g[0]->kind, kExtObjKindHidden);

    // The third group, unlinked, dies alone.
    g[2]->Unlink();
    EXPECT_EQ(g[1]->next, g[3]);
    EXPECT_EQ(g[3]->prev, g[1]);
    g[2]->DeletingDtor(1);
    EXPECT_EQ(CountedGroup::alive, 3);
    // The head takes the rest of the block with it.
    g[0]->DeletingDtor(1);
    // Groups 1 and 3 died with the head, so their pointers in g must not be used or deleted after
    // this.
    EXPECT_EQ(CountedGroup::alive, 0);
}

TEST(ExtObjTest, LinkBeforeSplicesAndNullUnlinks) {
    CountedGroup a, b;
    b.LinkBefore(&a);
    EXPECT_EQ(a.prev, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(b.prev, nullptr);
    // A null neighbour means no neighbour: the call cuts b loose from what followed it.
    b.LinkAfter(nullptr);
    EXPECT_EQ(b.next, nullptr);
    a.Unlink0();
}

TEST(UnitsTest, PixelFactorsTable) {
    struct Row { int dpi; float factor; float pointsPerPixel; int px1; int twips29; } rows[] = {
        {96, 15.0f, 0.75f, 15, 1},
        {120, 12.0f, 0.6f, 12, 2},
    };
    for (const Row& r : rows) {
        SetPixelFactors(r.dpi, r.dpi);
        EXPECT_FLOAT_EQ(g_twipsPerPixelX, r.factor);
        EXPECT_FLOAT_EQ(g_pointsPerPixelY, r.pointsPerPixel);
        EXPECT_EQ(PixelsToTwipsX(1), r.px1);
        EXPECT_EQ(TwipsToPixelsX(29), r.twips29);
    }
    // The factors are global, so the table's last row would otherwise stay in force for the checks
    // below.
    SetPixelFactors(96, 96);
    EXPECT_EQ(TwipsToPixelsX(7), 0);
    EXPECT_EQ(PixelsToTwipsY(14), 210);
}

TEST(UnitsTest, SetMapExtents) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The extent is 1440 * p / q, so 3/2 gives 2160 and 2/3 gives 960. A zero on either side
    // counts as a scale of 1, which also avoids a division by zero.
    struct Row { int p, q, extent; } rows[] = {{1, 1, 1440}, {0, 5, 1440}, {3, 0, 1440}, {3, 2, 2160}, {2, 3, 960}};
    for (const Row& r : rows) {
        SetMap(dc, r.p, r.q);
        SIZE window{}, viewport{};
        GetWindowExtEx(dc, &window);
        GetViewportExtEx(dc, &viewport);
        EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
        EXPECT_EQ(window.cx, r.extent) << r.p << "/" << r.q;
        // With the viewport at the device's pixels per inch, 1440 logical units make one inch at
        // scale 1.
        EXPECT_EQ(viewport.cx, GetDeviceCaps(dc, LOGPIXELSX));
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST(TextCtxTest, ControlContextCreatesTheDocumentOnceAndReleasesItsDC) {
    CQLT32Ctrl control;
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    control.SetWindow(window);
    TEXT* doc = nullptr;
    {
        TEXTCTX ctx(&control, window);
        doc = ctx.text;
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->control, &control);
        // The acquired device context is stored in both the context and the document, and
        // obtainedDCs counts it so that the end of the scope can give it back.
        EXPECT_EQ(ctx.AcquireDC(), &ctx);
        EXPECT_NE(ctx.hdc, nullptr);
        EXPECT_EQ(doc->screenDC, ctx.hdc);
        EXPECT_EQ(ctx.obtainedDCs, 1);
        EXPECT_EQ(GetMapMode(ctx.hdc), MM_ANISOTROPIC);
    }
    // The document outlives the context that created it, so doc may still be read here, and a
    // later context on the control finds the same one.
    EXPECT_EQ(doc->screenDC, nullptr);
    TEXTCTX again(&control);
    EXPECT_EQ(again.text, doc);
    // A context on a control without a window has no device context.
    CQLT32Ctrl windowless;
    TEXTCTX none(&windowless);
    EXPECT_EQ(none.AcquireDC(), nullptr);
    DestroyWindow(window);
}

// Plays the host's part: its handlers change their by-reference arguments to recognisable values,
// which the tests then look for in what the firing functions return.
struct Recorder : IQltEvents {
    int changes = 0;
    CQLT32Ctrl* destroyDuringError = nullptr;
    std::string leave;
    int16_t leaveFlag = 1;
    void QLTChange(int32_t&, int32_t&, int32_t&) override { ++changes; }
    void QLTError(int32_t, const char*) override {
        // Imitates a host that destroys the control inside the handler. The control object itself
        // lives on in the test, only its place in the live list goes.
        if (destroyDuringError) {
            RemoveLiveControl(destroyDuringError);
            NoteWindowDestroyed();
        }
    }
    void QLTGet(int16_t& flag, std::string& data) override { flag = leaveFlag; data = leave; }
    void QLTPut(int16_t& flag, std::string& data) override { flag = 7; data = "back"; }
    void QLTVScrollClick(int32_t&) override {}
    void QLTHScrollClick(int32_t&) override {}
    void PrintEndPage(int16_t&, int16_t&) override {}
    void PrintStartPage(int16_t&, int32_t&, int32_t&) override {}
    void PrintThisPage(int16_t&, std::string& text, int16_t& skip) override { text.assign(120, 'x'); skip = 1; }
    void ExternOleAction(int16_t&, std::string&, int32_t&, int32_t&, int16_t&, int32_t&, std::string&) override {}
    void NotifyEvent(QLTNOTIFY&) override {}
    void KeyPress(int16_t& key) override { key = 'Z'; }
};

TEST(ControlsTest, GuardedFirersSeeAControlDestroyedDuringTheEvent) {
    CQLT32Ctrl control;
    Recorder events;
    control.SetEvents(&events);
    AddLiveControl(&control);
    EXPECT_EQ(FireErrorEvent(&control, nullptr, 15301, "QLT PARSE ERROR"), 0);
    events.destroyDuringError = &control;
    // The result 1 tells the caller that the control went away during the event and must not be
    // touched any more.
    EXPECT_EQ(FireErrorEvent(&control, nullptr, 15301, "QLT PARSE ERROR"), 1);
    EXPECT_EQ(FindLiveControl(&control), -1);
}

TEST(ControlsTest, GetPutAndPrintEventsCarryWhatTheHostLeft) {
    CQLT32Ctrl control;
    Recorder events;
    control.SetEvents(&events);
    AddLiveControl(&control);
    events.leave = "abc";
    int32_t length = -1;
    int failed = -1;
    char* got = FireQLTGET(&control, &length, nullptr, 1, &failed);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, "abc");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(failed, 0);
    // The buffer belongs to the caller and is released with free.
    std::free(got);
    events.leaveFlag = 0;  // a cleared flag gives nothing
    EXPECT_EQ(FireQLTGET(&control, &length, nullptr, 1, &failed), nullptr);
    EXPECT_EQ(length, 0);

    std::string out;
    EXPECT_EQ(FireQLTPUT(&control, 1, "data", -1, &out), 7);
    EXPECT_EQ(out, "back");

    // The buffer has room for 90 characters and the terminator, while the handler leaves 120.
    char text[91] = "page";
    int16_t skip = 0;
    EXPECT_EQ(FirePrintThisPage(&control, 1, text, &skip), 0);
    EXPECT_EQ(std::strlen(text), 90u);  // at most 90 characters come back
    EXPECT_EQ(skip, 1);
    EXPECT_EQ(FireKeyPress(&control, 'a'), 'Z');
    // The list keeps plain pointers, so a local control must leave it before the test returns.
    RemoveLiveControl(&control);
}

TEST(ControlsTest, LiveListFindsByControlAndWindow) {
    CQLT32Ctrl a, b;
    HWND wb = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    b.SetWindow(wb);
    // Counting from the present size keeps the test independent of controls listed earlier; three
    // additions of two controls raise it by 2.
    int before = LiveControlCount();
    AddLiveControl(&a);
    AddLiveControl(&b);
    AddLiveControl(&a);  // listed once
    EXPECT_EQ(LiveControlCount(), before + 2);
    EXPECT_EQ(FindControlByWindow(wb), &b);
    EXPECT_EQ(LiveControlAt(FindLiveControl(&a)), &a);
    RemoveLiveControl(&a);
    EXPECT_EQ(FindLiveControl(&a), -1);
    b.SetWindow(nullptr);
    RemoveLiveControl(&b);
}

}  // namespace

namespace {

TEST(ControlsTest, ResetDocumentStartsAFreshDocumentOnTheSharedFontTable) {
    CQLT32Ctrl control;
    TEXT* doc = EnsureControlDocument(&control);
    // These values differ from the defaults so that the reset can be seen to change them.
    doc->newColour = 0xFF;
    doc->cachedFontIndex = 5;
    ResetDocument(&control, 1);
    // The reset works in place: the TEXT keeps its address, so pointers to it stay valid.
    ASSERT_EQ(control.GetControlData()->doc, doc);
    ASSERT_NE(doc->headFoot, nullptr);
    doc->headFoot->SetHeader(0, "{\\rtf1 header}");
    EXPECT_EQ(doc->fontSizeDisplayLimit, 14);
    EXPECT_EQ(doc->fontTable, &g_fontTable);
    ASSERT_GT(g_fontTable.count, 0);
    EXPECT_STREQ(g_fontTable.records[0].face, "Arial");
    EXPECT_EQ(g_fontTable.records[0].height, -199);
    EXPECT_EQ(doc->cachedFontIndex, 0);
    EXPECT_EQ(doc->newColour, 0);
    EXPECT_EQ(doc->undo.head, nullptr);
    // A second reset replaces the header and footer table.
    ResetDocument(&control, 0);
    // With a null expectation EXPECT_STREQ passes only for a null pointer, so an empty header
    // string would fail.
    EXPECT_STREQ(doc->headFoot->Header(0), nullptr);
    DestroyControlDocument(&control);
    EXPECT_EQ(control.GetControlData()->doc, nullptr);
}

}  // namespace
