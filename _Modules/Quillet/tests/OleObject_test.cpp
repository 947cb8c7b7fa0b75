// OLE objects: made from descriptions through the built-in OLE module with
// a test in-process server, embedded into a document, drawn and printed,
// written to RTF as an object group with the OLE 1 stream in hexadecimal
// and a metafile result, and read back with their data; the module's
// entry points.
#include "formats/ObjParams.h"
#include "formats/OleModule.h"
#include "formats/OleObject.h"
#include "layout/Chunks.h"
#include "layout/PagePaint.h"
#include "layout/Units.h"
#include "model/Notify.h"
#include "tests/BitmapPixels.h"
#include "tests/HtmlImageFolder.h"
#include "tests/OleTestServer.h"
#include "tests/RtfStringWrite.h"
#include "tests/RtfTestSupport.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

// A control window whose insert-object message puts the object at the
// cursor, as the control's window procedure does.
LRESULT CALLBACK OleTestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kInsertObjectMessage) {
        auto* object = reinterpret_cast<EXTOBJ*>(lp);
        CQLT32Ctrl* control = FindControlByWindow(hwnd);
        if (object && control) {
            TEXTCTX ctx(control, hwnd);
            ctx.InsertString("\r", 15, 0, object, 0);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND MakeOleTestWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OleTestWindowProc;
        wc.lpszClassName = "QuilletOleTestWindow";
        RegisterClassA(&wc);
        registered = true;
    }
    return CreateWindowExA(0, "QuilletOleTestWindow", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
}

// A memory stream holding the text, for the hexadecimal get.
struct OleTextStream {
    explicit OleTextStream(const std::string& text)
        : buffer(MakeBuffer(text)), real(nullptr, nullptr, buffer.data()), stream(&real) {}
    static std::vector<char> MakeBuffer(const std::string& text) {
        std::vector<char> out(text.begin(), text.end());
        out.push_back('\0');
        return out;
    }
    std::vector<char> buffer;
    REAL1_QLTSTREAM real;
    REAL1_QLTSTREAM* stream;
};

class OleObjectTest : public RtfLaidOutTest {
protected:
    void SetUp() override {
        RtfLaidOutTest::SetUp();
        folder_ = new HtmlImageFolder();
        ASSERT_TRUE(server_.Register());
        g_swatch = SwatchStats{};
        CreateOleContainer();
        window_ = MakeOleTestWindow();
        ASSERT_NE(window_, nullptr);
        control_->SetWindow(window_);
        doc_->window = window_;
        AddLiveControl(control_);
        savedRegistry_ = g_objRegistry;
        // The OLE module is the current one, as before the picture module
        // registers.
        g_objRegistry = {};
        ASSERT_EQ(OleModuleSetOldCreator(nullptr, nullptr, &word_), 1);
        g_objRegistry.current = g_oleModuleEntries;
        g_objRegistry.objectsEnabled = -1;
    }
    void TearDown() override {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        g_objRegistry = savedRegistry_;
        RemoveLiveControl(control_);
        control_->SetWindow(nullptr);
        DestroyWindow(window_);
        DestroyOleContainer();
        EXPECT_EQ(g_swatch.live, 0);
        server_.Unregister();
        delete folder_;
        RtfLaidOutTest::TearDown();
    }
    AOLE_OBJ* NewOle() { return static_cast<AOLE_OBJ*>(OleModuleNewObject(window_, "", kNewObjectMode)); }
    // The objects of the document's chunks, in order.
    std::vector<AOLE_OBJ*> Objects() {
        std::vector<AOLE_OBJ*> out;
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            TEXTPAR* par = ParAt(doc_, p);
            if (EnsureParLayout(doc_, par) != 1) continue;
            for (unsigned i = 0; i < par->chunks.count; ++i) {
                TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
                if (chunk->Kind() == kChunkObject) out.push_back(static_cast<AOLE_OBJ*>(chunk->object));
            }
        }
        return out;
    }
    // The colour the object draws itself in, read from a bitmap it drew into.
    static COLORREF DrawnColour(AOLE_OBJ* object) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 80);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 120, 80};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        object->DrawAt(dc, 4, 6, nullptr);
        SelectObject(dc, old);
        const std::vector<COLORREF> pixels = ReadBitmapPixels(dc, bitmap, 120, 80);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return pixels[static_cast<size_t>(20) * 120 + 30];
    }

    HtmlImageFolder* folder_ = nullptr;
    SwatchServer server_;
    HWND window_ = nullptr;
    OBJREGISTRY savedRegistry_{};
    const char* word_ = "unset";
};

TEST_F(OleObjectTest, TheModulesEntryPoints) {
    EXPECT_EQ(word_, nullptr);  // no RTF destination word
    // The control's services, found by name in the control's module.
    EXPECT_EQ(reinterpret_cast<void*>(g_oleModuleObjLocation), reinterpret_cast<void*>(&GETOBJ_LOCATION));
    EXPECT_EQ(reinterpret_cast<void*>(g_oleModuleGetControl), reinterpret_cast<void*>(&QLT_GETHWNDCONTROL));
    EXPECT_EQ(OleModuleItsI("qltkvole.dll"), 1);
    EXPECT_EQ(OleModuleItsI("QLTKVOLE.DLL"), 1);
    EXPECT_EQ(OleModuleItsI("QLTKVOLE.DLL "), 0);
    EXPECT_EQ(OleModuleItsI(nullptr), 0);
    EXPECT_EQ(OleModuleVersion(), 2);
    // Objects only for a window with a control, in mode 2; numbered on.
    EXPECT_EQ(OleModuleNewObject(nullptr, "", kNewObjectMode), nullptr);
    EXPECT_EQ(OleModuleNewObject(window_, "", 1), nullptr);
    HWND stranger = MakeOleTestWindow();
    EXPECT_EQ(OleModuleNewObject(stranger, "", kNewObjectMode), nullptr);
    DestroyWindow(stranger);
    AOLE_OBJ* first = NewOle();
    AOLE_OBJ* second = NewOle();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->number, first->number + 1);
    EXPECT_EQ(first->control, control_);
    EXPECT_EQ(first->kind, kExtObjKindObject);
    // Without an item: no name, number 0, no rectangle written.
    EXPECT_EQ(first->GetName(), nullptr);
    EXPECT_EQ(first->GetNumber(), 0);
    RECT untouched{1, 2, 3, 4};
    first->GetRect(&untouched);
    EXPECT_EQ(untouched.right, 3);
    first->DeletingDtor(1);
    second->DeletingDtor(1);
    // A predecessor other than the one stored (none) is refused.
    EXPECT_EQ(OleModuleSetOldCreator(nullptr, reinterpret_cast<HINSTANCE>(0x1000), &word_), 0);
    EXPECT_EQ(g_oleModulePrevHandle, nullptr);
    EXPECT_EQ(OleModuleSetOldCreator(nullptr, nullptr, &word_), 1);
}

TEST_F(OleObjectTest, DescriptionsMakeItemsOfRegisteredClasses) {
    const std::string file = folder_->File("green.qsw");
    {
        std::ofstream out(file, std::ios::binary);
        out.write("\x10\xC0\x20", 3);
    }
    struct Case {
        std::string description;
        int made;
    };
    const Case cases[] = {
        {"QltTest.Swatch", 1},
        {"*" + file, 1},                        // the class of the extension
        {"QltTest.Swatch*" + file, 1},          // the class named, from the file
        {"", 0},
        {"*", 0},                               // no Insert Object dialog here: as if cancelled
        {"*" + folder_->File("noextension"), 0},
        {"*" + folder_->File("x.unknownext"), 0},
        {"No.Such.Class", 0},
        {"QltTest.Remote", 0},                  // only a server in another process
        {"QltTest.Swatch*" + folder_->File("missing.qsw"), 0},
        {std::string(501, 'Q'), 0},
    };
    for (const Case& c : cases) {
        AOLE_OBJ* object = NewOle();
        ASSERT_TRUE(object);
        EXPECT_EQ(object->Create(c.description.c_str()), c.made) << c.description;
        EXPECT_EQ(object->item != nullptr, c.made == 1) << c.description;
        if (c.made) {
            EXPECT_EQ(g_swatch.hostApp, u"QLTObj");
            EXPECT_EQ(g_swatch.hostObject, u"Quillet Document");
            const std::string name = object->GetName();
            EXPECT_EQ(name, "QLTOLE " + std::to_string(object->GetNumber()));
        }
        if (c.description.find(".qsw") != std::string::npos && c.made) {
            EXPECT_EQ(DrawnColour(object), RGB(0x10, 0xC0, 0x20)) << c.description;
        }
        object->DeletingDtor(1);
    }
    AOLE_OBJ* none = NewOle();
    EXPECT_EQ(none->Create(nullptr), 0);
    none->DeletingDtor(1);
    EXPECT_EQ(g_swatch.live, 0);
}

TEST_F(OleObjectTest, TheRectangleFollowsTheItemsExtent) {
    SetPixelFactors(96, 96);
    AOLE_OBJ* object = NewOle();
    ASSERT_EQ(object->Create("QltTest.Swatch"), 1);
    RECT rect{};
    object->GetRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 96);
    EXPECT_EQ(rect.bottom, 48);
    g_swatch.extent = SIZEL{0, 1270};
    AOLE_OBJ* flat = NewOle();
    ASSERT_EQ(flat->Create("QltTest.Swatch"), 1);
    flat->GetRect(&rect);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 100);
    object->DeletingDtor(1);
    flat->DeletingDtor(1);
}

TEST_F(OleObjectTest, EmbeddedDrawnPrintedWrittenAndReadBack) {
    SetPixelFactors(96, 96);
    BuildLaidOut("{\\rtf1 ab}");
    Select(0, 1, 0, 1);
    {
        TEXTCTX ctx(control_, window_);
        ASSERT_EQ(InsertPictureFile(&ctx, "QltTest.Swatch"), 0);
    }
    ASSERT_EQ(Objects().size(), 1u);
    AOLE_OBJ* object = Objects()[0];
    EXPECT_TRUE(doc_->undo.CanUndo());
    EXPECT_EQ(DrawnColour(object), RGB(200, 30, 40));
    int32_t par = -1, offset = -1;
    FakeDispatch host;
    host.SetI4(u"QltStruct", ControlStructValue(control_));
    EXPECT_EQ(GETOBJ_LOCATION(&host, object, &par, &offset), 0);
    EXPECT_EQ(offset, 1);

    // The verb changes the swatch; the item tells the container and the
    // window.
    object->DoVerb(window_, 7);
    EXPECT_EQ(g_swatch.verbs, 1);
    EXPECT_EQ(OleContainerModified(), 1);
    EXPECT_EQ(DrawnColour(object), RGB(40, 200, 30));

    // Printed through the page painter: drawn into the printing device
    // context at the object's place.
    RecalcParPositions(doc_, 0, 0);
    {
        PAGETABLE table(control_);
        table.Init(0, -1, 15000, doc_->docWidth);
        HDC canvas = CreateCompatibleDC(nullptr);
        SetMap(canvas, 1, 1);
        int32_t used = 0;
        const int drawsBefore = g_swatch.draws;
        table.PaintPage(canvas, 0, 0, 0, &used, 0);
        EXPECT_EQ(g_swatch.draws, drawsBefore + 1);
        EXPECT_EQ(g_swatch.lastDrawDC, canvas);
        EXPECT_EQ(g_swatch.lastDrawRect.right - g_swatch.lastDrawRect.left, 96);
        EXPECT_EQ(g_swatch.lastDrawRect.bottom - g_swatch.lastDrawRect.top, 48);
        DeleteDC(canvas);
    }

    // Written: the object group, its OLE 1 data and the metafile result.
    const std::string rtf = WriteRtfDocument(doc_, kRtfFlagsForeign);
    const size_t group = rtf.find("{\\object\\objemb{\\*\\objdata \r\n01050000020000000f000000");
    ASSERT_NE(group, std::string::npos) << rtf;
    // "QltTest.Swatch" with its terminator, as the class name.
    EXPECT_NE(rtf.find("0f000000516c74546573742e53776174636800", group), std::string::npos);
    const size_t result = rtf.find("\r\n}{\\result {\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 \r\n");
    ASSERT_NE(result, std::string::npos) << rtf;
    EXPECT_NE(rtf.find("}}}", result), std::string::npos);
    // Our own format: no result picture.
    const std::string own = WriteRtfDocument(doc_, kRtfFlagsPrivate);
    EXPECT_NE(own.find("{\\object\\objemb{\\*\\objdata \r\n"), std::string::npos);
    EXPECT_NE(own.find("\r\n}{\\result }}"), std::string::npos);

    // Read back into an emptied document: a new object with the data.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    EXPECT_EQ(g_swatch.live, 0);
    ASSERT_EQ(Read(rtf), 1);
    EXPECT_EQ(ParseErrors(), 0u);
    ASSERT_EQ(Objects().size(), 1u);
    AOLE_OBJ* back = Objects()[0];
    ASSERT_TRUE(back->item);
    EXPECT_EQ(DrawnColour(back), RGB(40, 200, 30));
    ASSERT_EQ(Text(0).size(), 3u);
    EXPECT_EQ(Text(0)[0], 'a');
    EXPECT_EQ(Text(0)[2], 'b');
    RECT rect{};
    back->GetRect(&rect);
    EXPECT_EQ(rect.right, 96);
}

TEST_F(OleObjectTest, ObjectsOutlivingTheContainerLoseTheirItems) {
    AOLE_OBJ* object = NewOle();
    ASSERT_EQ(object->Create("QltTest.Swatch"), 1);
    DestroyOleContainer();
    EXPECT_EQ(object->item, nullptr);
    EXPECT_EQ(g_swatch.live, 0);
    EXPECT_EQ(object->Create("QltTest.Swatch"), 0);  // no container: no item
    object->DeletingDtor(1);
}

TEST_F(OleObjectTest, TheHexadecimalFormOfTheStream) {
    // 100 bytes: two lines of 80 digits and one of 40.
    unsigned char bytes[100];
    for (int i = 0; i < 100; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 0xA0);
    REAL2_QLTSTREAM out(doc_, nullptr, nullptr, nullptr, nullptr, -1);
    out.raw = 1;
    int32_t column = 0;
    EXPECT_EQ(PutOleHex(&out, bytes, 60, &column), 60);
    EXPECT_EQ(PutOleHex(&out, bytes + 60, 40, &column), 40);
    const std::string text = MemoryStreamText(&out);
    ASSERT_EQ(text.size(), 80u + 2 + 80 + 2 + 40);
    EXPECT_EQ(text.substr(0, 4), "a0a7");
    EXPECT_EQ(text.substr(80, 2), "\r\n");
    EXPECT_EQ(text.substr(162, 2), "\r\n");
    EXPECT_EQ(column, 40);

    // Read back in capitals with line breaks anywhere.
    std::string upper;
    for (size_t i = 0; i < text.size(); ++i) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (i % 7 == 3) upper += "\n";
    }
    OleTextStream in(upper + "}rest");
    unsigned char back[120] = {};
    int closed = 0;
    EXPECT_EQ(GetOleHex(in.stream, back, 100, &closed), 100);
    EXPECT_EQ(std::memcmp(back, bytes, 100), 0);
    EXPECT_EQ(GetOleHex(in.stream, back, 10, &closed), 0);  // the brace ends it
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GetOleHex(in.stream, back, 10, &closed), 0);  // and nothing more is read
    EXPECT_EQ(in.stream->GetChar(), 'r');
    // Any other character ends a get with the bytes decoded so far.
    OleTextStream odd("0a0bzz");
    closed = 0;
    EXPECT_EQ(GetOleHex(odd.stream, back, 4, &closed), 2);
    EXPECT_EQ(closed, 0);
}

TEST_F(OleObjectTest, DamagedObjectDataDoesNotStopTheRead) {
    ASSERT_EQ(Read("{\\rtf1 a{\\object\\objemb{\\*\\objdata 0105000002000000ffff}{\\result r}}b}"), 1);
    const std::vector<AOLE_OBJ*> objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    // The item stays, without an object behind it.
    ASSERT_TRUE(objects[0]->item);
    EXPECT_NE(objects[0]->GetName(), nullptr);
    RECT rect{};
    objects[0]->GetRect(&rect);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(Text(0)[0], 'a');
    EXPECT_EQ(Text(0)[2], 'b');
    EXPECT_EQ(g_swatch.live, 0);
}

}  // namespace
