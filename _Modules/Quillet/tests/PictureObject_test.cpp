// The picture object: its defaults and file loading, the picture registry's
// numbering, its parameters, its writing during external actions and the
// built-in picture module's entry points.
#include "formats/Dib.h"
#include "formats/ExternAction.h"
#include "formats/ObjParams.h"
#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "layout/Reconst.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "tests/HtmlImageFolder.h"
#include "tests/PictureBytes.h"
#include "tests/PictureTestSupport.h"
#include "tests/QltTestSupport.h"
#include "tests/RtfStringWrite.h"

#include <platform/test_paths.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The parameter strings are BSTRs holding single bytes rather than UTF-16, so the length comes
// from SysStringByteLen and the data is read as char. A null BSTR gives "<null>", which keeps it
// apart from an empty string in comparisons.
std::string ByteText(BSTR text) {
    return text ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : std::string("<null>");
}

// Folds GetParam's two results into one string: the value when it answers 0, otherwise the code in
// angle brackets, so a refusal compares as "<-1>". The BSTR belongs to the caller and is freed on
// both paths; SysFreeString accepts null.
std::string ParamText(APIC_OBJ* picture, int index, const char* filter = nullptr, int kind = kParamAnyKind) {
    BSTR value = nullptr;
    const int result = picture->GetParam(filter, index, &value, kind);
    std::string text = result == 0 ? ByteText(value) : "<" + std::to_string(result) + ">";
    SysFreeString(value);
    return text;
}

using PictureObjectTest = PictureTest;

TEST_F(PictureObjectTest, ANewPictureIsThirtyPixelsSquareAndABmpGivesItsSize) {
    APIC_OBJ* picture = NewPicture();
    ASSERT_NE(picture, nullptr);
    // Being created does not place a picture; it has no position until a document holds it.
    EXPECT_EQ(picture->x, kExtObjNotPlaced);
    RECT r = PictureRect(picture);
    EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}), (std::vector<long>{0, 0, 30, 30}));
    // Number 0 means not numbered yet. The first successful load gives the number, not the
    // construction.
    EXPECT_EQ(picture->GetNumber(), 0);
    EXPECT_EQ(picture->baselineDescent, 4);
    picture->GetRect(nullptr);  // nothing to fill

    // A folder with a dot in its name: the extension is the file's.
    const std::string path = RedBmp(100, 50, "dotted.folder/pic.BMP");
    ASSERT_EQ(picture->Create(("qltpic:" + path).c_str()), 1);
    r = PictureRect(picture);
    EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}), (std::vector<long>{0, 0, 100, 50}));
    EXPECT_EQ(picture->picture->type, kPictDib);
    EXPECT_EQ(picture->GetNumber(), 1);
    EXPECT_STREQ(picture->GetName(), "QLTpic 0001");

    // Loading again keeps the number.
    ASSERT_EQ(picture->Create(("qltpic:" + RedBmp(20, 10, "small.bmp")).c_str()), 1);
    EXPECT_EQ(picture->GetNumber(), 1);
    EXPECT_EQ(PictureRect(picture).right, 20);

    // Files that load nothing leave the picture as it was.
    for (const std::string& bad : {dir_ + "/missing.bmp", dir_ + "/pic.png", dir_ + "/noextension",
                                   RedBmp(5, 5, "notdib.txt"), std::string("")}) {
        EXPECT_EQ(picture->Create(("qltpic:" + bad).c_str()), 0) << bad;
        EXPECT_EQ(PictureRect(picture).right, 20) << bad;
        EXPECT_EQ(picture->picture->type, kPictDib) << bad;
    }
    // Without a colon the description names a kind but no file, so there is nothing to load.
    EXPECT_EQ(picture->Create("qltpic"), 0);
    EXPECT_EQ(picture->Create(nullptr), 0);
    // A file that is not a BMP under a BMP name.
    std::FILE* junk = std::fopen((dir_ + "/junk.bmp").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    // Here the extension passes and the content has to be refused, the reverse of the .txt case
    // above.
    std::fputs("not a bitmap at all", junk);
    std::fclose(junk);
    EXPECT_EQ(picture->Create(("qltpic:" + dir_ + "/junk.bmp").c_str()), 0);
    EXPECT_EQ(picture->GetNumber(), 1);
}

// The objects the window was asked to insert (the control's insert-object
// message), in order.
std::vector<LPARAM> g_picInsertRequests;
// The window's own procedure, kept while the recording one stands in for it; every message but the
// insert request is forwarded to it.
WNDPROC g_picWindowProc = nullptr;
// Records the insert request and answers it without forwarding, so the control never takes the
// picture over and the fixture still destroys it at the end of the test.
LRESULT CALLBACK PicInsertRecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kInsertObjectMessage) {
        g_picInsertRequests.push_back(lp);
        return 0;
    }
    return CallWindowProcA(g_picWindowProc, hwnd, msg, wp, lp);
}

TEST_F(PictureObjectTest, InsertAsksTheWindowToInsertALoadedPictureOnly) {
    g_picInsertRequests.clear();
    g_picWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PicInsertRecordingProc)));
    APIC_OBJ* picture = NewPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Insert(("qltpic:" + dir_ + "/missing.bmp").c_str()), 0);
    EXPECT_TRUE(g_picInsertRequests.empty());
    EXPECT_EQ(picture->Insert(("qltpic:" + RedBmp(8, 8)).c_str()), 1);
    // The message carries the EXTOBJ base pointer, so the expected value is cast to the base
    // before it becomes an integer; a cast straight from APIC_OBJ could give another address if
    // the base is not at the start.
    EXPECT_EQ(g_picInsertRequests, std::vector<LPARAM>{reinterpret_cast<LPARAM>(static_cast<EXTOBJ*>(picture))});
    // The window outlives the test body, so its procedure goes back before the fixture takes the
    // window down.
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_picWindowProc));
}

// Slots count from 0 and numbers from 1: the picture in slot 1 has number 2. Destroying it empties
// that slot, and the next load takes the lowest free one instead of counting on.
TEST_F(PictureObjectTest, NumbersCountUpAndAReleasedNumberIsTakenAgain) {
    const std::string path = RedBmp(4, 4);
    APIC_OBJ* one = LoadedPicture(path);
    APIC_OBJ* two = LoadedPicture(path);
    APIC_OBJ* three = LoadedPicture(path);
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ((std::vector<int>{one->GetNumber(), two->GetNumber(), three->GetNumber()}), (std::vector<int>{1, 2, 3}));
    Destroy(two);
    EXPECT_EQ(g_pictureRegistry.FindFree(), 1);
    APIC_OBJ* again = LoadedPicture(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetNumber(), 2);
    APIC_OBJ* four = LoadedPicture(path);
    ASSERT_NE(four, nullptr);
    // Slots 0 to 2 are full again, so this picture goes to slot 3 and gets number 4.
    EXPECT_EQ(four->GetNumber(), 4);

    // The registry refuses a second registration and unknown removals.
    EXPECT_EQ(g_pictureRegistry.Add(four, 9), 0);
    EXPECT_EQ(g_pictureRegistry.Find(four), 3);
    EXPECT_EQ(g_pictureRegistry.Remove(nullptr), 0);
    APIC_OBJ* unloaded = NewPicture();
    EXPECT_EQ(g_pictureRegistry.Remove(unloaded), 0);
    // Not found is -1, because 0 is a valid slot.
    EXPECT_EQ(g_pictureRegistry.Find(unloaded), -1);

    // The name is built from the number field alone, padded to four digits; this picture has one
    // without being in the registry.
    unloaded->number = 7;
    EXPECT_STREQ(unloaded->GetName(), "QLTpic 0007");
    EXPECT_EQ(unloaded->Reserved17(), 8);
}

// At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips. Width 96 reads as 1440, and writing
// 720 gives 48 pixels. Twips that are not a multiple of 15 do not survive: 29 / 15 truncates to 1
// pixel, which reads back as 15.
TEST_F(PictureObjectTest, SizeParametersAreTwipsOfScreenPixels) {
    APIC_OBJ* picture = NewPicture();
    ASSERT_NE(picture, nullptr);
    picture->width = 96;
    EXPECT_EQ(ParamText(picture, 2), "1440");
    EXPECT_EQ(picture->SetParam(nullptr, 2, "720", kParamNumber), 0);
    EXPECT_EQ(picture->width, 48);
    EXPECT_EQ(picture->SetParam("", 3, "29", kParamAnyKind), 0);
    EXPECT_EQ(picture->height, 1) << "29 twips are one pixel, truncated";
    EXPECT_EQ(ParamText(picture, 3), "15");

    // The filter is compared without regard to case, and null or an empty filter matches too. One
    // write sets both descent fields, and negative values are kept.
    EXPECT_EQ(picture->SetParam("qltPIC", 1, "-12", kParamNumber), 0);
    EXPECT_EQ(picture->descent, -12);
    EXPECT_EQ(picture->baselineDescent, -12);

    // The frame type keeps the frame word's other bits.
    picture->frameWord = 0x0140;
    // 67 is 0x43, of which only the 3 is a frame type. The word keeps its 0x0140 and becomes
    // 0x0143, and reading the parameter gives 3 without the other bits.
    EXPECT_EQ(picture->SetParam(nullptr, 0, "67", kParamChoice), 0);
    EXPECT_EQ(picture->frameWord, 0x0143);
    EXPECT_EQ(ParamText(picture, 0), "3");

    // User strings take any value kind; null unsets.
    EXPECT_EQ(picture->SetParam(nullptr, 5, "first", kParamNumber), 0);
    EXPECT_EQ(ParamText(picture, 5), "first");
    EXPECT_EQ(picture->SetParam(nullptr, 5, nullptr, kParamText), 0);
    // An unset string is stored as null but reads as an empty value with result 0, so a reader of
    // the parameter cannot tell unset from empty.
    EXPECT_EQ(picture->userStrings[0], nullptr);
    EXPECT_EQ(ParamText(picture, 5), "");
    EXPECT_EQ(picture->SetParam(nullptr, 7, "third", 99), 0);
    EXPECT_EQ(ParamText(picture, 7, "QLTpic", 99), "third");

    // Refusals: another kind, a mismatched value kind, an unknown index.
    struct Refused {
        const char* filter;
        int index, kind;
    };
    // Kind 0 is accepted for the width elsewhere, so the first two rows fail on the filter alone;
    // "QLTpi" shows that a shortened kind does not match. The next three ask for a value kind the
    // parameter does not have, and the last two lie just outside the valid indexes 0 to 7. Reading
    // and writing must refuse the same combinations.
    for (const Refused& c : {Refused{"QLTole", 2, 0}, Refused{"QLTpi", 2, 0}, Refused{nullptr, 2, kParamText},
                             Refused{nullptr, 0, kParamNumber}, Refused{nullptr, 4, kParamNumber},
                             Refused{nullptr, 8, 0}, Refused{nullptr, -1, 0}}) {
        EXPECT_EQ(picture->SetParam(c.filter, c.index, "1", c.kind), -1) << c.index << " " << c.kind;
        EXPECT_EQ(ParamText(picture, c.index, c.filter, c.kind), "<-1>") << c.index << " " << c.kind;
    }
    // The refused writes to parameter 2 carried "1"; the width is still the 48 set from 720 twips.
    EXPECT_EQ(picture->width, 48);
}

TEST_F(PictureObjectTest, ParameterNamesAndTypes) {
    APIC_OBJ* picture = NewPicture();
    ASSERT_NE(picture, nullptr);
    std::string names;
    for (int i = 0;; ++i) {
        // Starts as a bad non-null pointer so that the failing call at index 8 is seen to store
        // null itself. A caller may then free the result without checking the answer.
        BSTR name = reinterpret_cast<BSTR>(1);
        if (picture->GetParamName(nullptr, i, &name) != 0) {
            EXPECT_EQ(i, 8);
            EXPECT_EQ(name, nullptr);
            break;
        }
        names += ByteText(name) + ";";
        SysFreeString(name);
    }
    EXPECT_EQ(names, "Frame Type;Base Line Descent;Width;Height;PictureHandler;UserStr1;UserStr2;UserStr3;");

    QLT_PARAMTYPE type{-1, -1, nullptr};
    ASSERT_EQ(picture->GetParamType(nullptr, "frame type", &type), 0);
    EXPECT_EQ(type.valueKind, kParamChoice);
    EXPECT_EQ(type.index, 0);
    // Each choice is a three-digit length followed by that many characters, the "=" included:
    // "=None" is 5 and "=Single" is 7. The position from 0 is the value to set, so Shadow is 2.
    EXPECT_EQ(ByteText(type.info), "005=None007=Single007=Shadow004=Upp005=Down");
    ASSERT_EQ(picture->GetParamType("QLTPIC", "PICTUREHANDLER", &type), 0);
    EXPECT_EQ(type.valueKind, kParamPicture);
    EXPECT_EQ(type.index, 4);
    EXPECT_EQ(ByteText(type.info), "*.bmp;*.dib;*.ico;*.wmf");
    ASSERT_EQ(picture->GetParamType(nullptr, "UserStr2", &type), 0);
    EXPECT_EQ(type.valueKind, kParamText);
    EXPECT_EQ(type.index, 6);
    EXPECT_EQ(ByteText(type.info), "");
    // Names match whole, though in any case: a leading space, an extra letter or just the first
    // word is refused.
    for (const char* name : {" Width", "", "Widths", "Frame"})
        EXPECT_EQ(picture->GetParamType(nullptr, name, &type), -1) << name;
    EXPECT_EQ(picture->GetParamType(nullptr, nullptr, &type), -1);
    EXPECT_EQ(picture->GetParamType("OLE", "Width", &type), -1);
    // The refused calls left the structure as the last good one, for UserStr2, filled it.
    EXPECT_EQ(type.index, 6);
    SysFreeString(type.info);
}

// Parameter 4 carries an OLE picture's pointer as text. The target turns it back into a pointer,
// makes its own copy of the DIB, takes over the size and gets a number as if it had loaded a file.
TEST_F(PictureObjectTest, APictureHandlerPassesThePictureToAnotherObject) {
    APIC_OBJ* source = LoadedPicture(RedBmp(40, 20));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->holder, nullptr);
    const std::string pointer = ParamText(source, 4);
    ASSERT_NE(pointer, "0") << "a DIB picture has an OLE picture";

    APIC_OBJ* target = NewPicture();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->SetParam(nullptr, 4, pointer.c_str(), kParamPicture), 0);
    EXPECT_EQ(target->picture->type, kPictDib);
    // Both objects are destroyed separately, so sharing one handle would free it twice.
    EXPECT_NE(target->picture->dib, source->picture->dib) << "a DIB of its own";
    EXPECT_EQ(target->width, 40);
    EXPECT_EQ(target->height, 20);
    EXPECT_GT(target->GetNumber(), 0);
    // Its pixels are the source's.
    void* dib = GlobalLock(target->picture->dib);
    ASSERT_NE(dib, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(dib);
    EXPECT_EQ(header->biWidth, 40);
    // In a packed DIB the pixels follow the header and the palette, so both sizes are skipped.
    // Colours are stored blue, green, red, which makes a red pixel 0, 0, 255.
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + header->biSize + PaletteSize(dib);
    EXPECT_EQ((std::vector<int>{bits[0], bits[1], bits[2]}), (std::vector<int>{0, 0, 255}));
    GlobalUnlock(target->picture->dib);

    // What is not a picture changes nothing.
    for (const char* bad : {"0", "", "junk"})
        EXPECT_EQ(target->SetParam(nullptr, 4, bad, kParamPicture), -1) << bad;
    EXPECT_EQ(target->width, 40);
}

TEST_F(PictureObjectTest, WritingDuringAnExternalActionWritesNothing) {
    APIC_OBJ* picture = LoadedPicture(RedBmp(2, 2));
    ASSERT_NE(picture, nullptr);
    struct WritingHost : RecordingEvents {
        APIC_OBJ* picture = nullptr;
        std::string written = "<none>";
        int16_t verb = 0;
        std::string kind;
        void ExternOleAction(int16_t&, std::string& b, int32_t&, int32_t&, int16_t& e, int32_t&,
                             std::string&) override {
            kind = b;
            verb = e;
            REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
            picture->Write(&stream, "rtf");
            written = MemoryStreamText(&stream);
        }
    } host;
    host.picture = picture;
    control_->SetEvents(&host);
    picture->DoVerb(window_, 3);
    // The host is a local of this test, so the control must get the fixture's events back before
    // the host goes out of scope.
    control_->SetEvents(&events_);
    EXPECT_EQ(host.written, "");
    EXPECT_EQ(host.kind, "QLTpic");
    EXPECT_EQ(host.verb, 3);

    // Outside the action the picture writes itself.
    REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    stream.raw = 1;
    EXPECT_EQ(picture->Write(&stream, "rtf"), 0);
    // The same call on the same object now gives a picture group, so the empty result above came
    // from the running action and not from the picture.
    EXPECT_EQ(MemoryStreamText(&stream).rfind("{\\pict", 0), 0u);
}

TEST_F(PictureObjectTest, AnHtmlImageNamesOnlyTheFile) {
    APIC_OBJ* picture = LoadedPicture(RedBmp(100, 50));
    ASSERT_NE(picture, nullptr);
    // The image tag keeps what follows the last backslash. The three forms cover a plain folder,
    // one with a dot in its name under an upper-case prefix, and a bare file name with no folder
    // to cut.
    for (const char* format : {"html:C:\\export\\pages\\pic1.jpg", "HTML:C:\\export\\pages.v2\\pic1.jpg",
                               "html:pic1.jpg"}) {
        REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        EXPECT_EQ(picture->Write(&stream, format), 0);
        EXPECT_EQ(MemoryStreamText(&stream), "\n<img src=\"pic1.jpg\" width=\"100\" height=\"50\">\n") << format;
    }
    // A null stream is accepted and answers 0 like a successful write.
    EXPECT_EQ(picture->Write(nullptr, "html:x.jpg"), 0);
}

// The picture module's word in the RTF destination table, where its
// registration put it (tests of the table start it afresh).
void EnsurePictureWord() {
    // Looks for the word together with this module's creator before adding it, so repeated calls
    // do not leave duplicates in the table. The same word with another creator does not count.
    for (unsigned i = 0; i < g_compoundTable.count; ++i) {
        const RTFCOMPOUND* entry = g_compoundTable.At<RTFCOMPOUND>(i);
        if (std::strcmp(entry->word, "\\pict") == 0 && entry->creator == &PictureNewExtObj) return;
    }
    ASSERT_GT(AppendCompoundToTable("\\pict", &PictureNewExtObj), 0);
}

TEST_F(PictureObjectTest, ADocumentWithAPictureRoundTripsThroughRtf) {
    EnsurePictureWord();
    ASSERT_EQ(Read("{\\rtf1\\f0\\fs20 ab}"), 1);
    APIC_OBJ* picture = NewPicture();
    ASSERT_NE(picture, nullptr);
    const std::string path = dir_ + "/pattern.bmp";
    // Each of the 35 pixels has its own colour, at most 180 red and 200 green, so a flipped,
    // shifted or truncated image shows up in the pixel comparison below.
    ASSERT_TRUE(WriteBmpFile(path, 7, 5, [](int x, int y) { return RGB(x * 30, y * 50, 200); }));
    ASSERT_EQ(picture->Create(("qltpic:" + path).c_str()), 1);
    picture->frameWord = kFrameShadow;
    ASSERT_EQ(picture->SetParam(nullptr, 1, "7", 0), 0);
    ASSERT_EQ(picture->SetParam(nullptr, 5, "AB", 0), 0);
    ASSERT_EQ(picture->SetParam(nullptr, 7, "third one", 0), 0);
    // Inserting gives the picture to the document; if it stayed on the fixture's list it would be
    // destroyed a second time at the end.
    Forget(picture);
    // The caret and both ends of the selection are set to the same place, between "a" and "b", so
    // the insert replaces nothing.
    doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{0, 1, nullptr};
    ctx_->InsertString("\r", 15, 0, picture, 0);

    const std::string rtf = WriteRtfDocument(doc_, 127);
    ASSERT_NE(rtf.find("{\\pict"), std::string::npos) << rtf;
    // Emptying the document first makes sure the object found below was built from the RTF and is
    // not the one inserted above.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    ASSERT_EQ(Read(rtf), 1);
    ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, 0)), 1);
    int32_t par = -1, chunk = -1, flag = 0;
    auto* back = dynamic_cast<APIC_OBJ*>(FindFirstObject(doc_, &par, &chunk, &flag));
    ASSERT_NE(back, nullptr) << rtf;
    EXPECT_EQ(par, 0);
    // The two letters and one character position for the picture.
    EXPECT_EQ(Text(0).size(), 3u);
    EXPECT_EQ(PictureRect(back).right, 7);
    EXPECT_EQ(PictureRect(back).bottom, 5);
    EXPECT_EQ(back->frameWord & kFrameTypeMask, kFrameShadow);
    EXPECT_EQ(back->descent, 7);
    EXPECT_EQ(back->baselineDescent, 7);
    EXPECT_STREQ(back->userStrings[0], "AB");
    // The second string was never set, and it must come back as null and not as an empty string.
    EXPECT_EQ(back->userStrings[1], nullptr);
    EXPECT_STREQ(back->userStrings[2], "third one");
    EXPECT_GT(back->GetNumber(), 0);
    ASSERT_EQ(back->picture->type, kPictDib);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(picture_bytes::DibPixel(back->picture->dib, x, y), RGB(x * 30, y * 50, 200)) << x << "," << y;

    // And the same again: the picture group it writes is the one it read.
    auto pictGroup = [](const std::string& text) {
        const size_t at = text.find("{\\pict");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('}', at) + 1 - at);
    };
    EXPECT_EQ(pictGroup(WriteRtfDocument(doc_, 127)), pictGroup(rtf));

    // Data for the host: the DIB block itself, cut to the buffer.
    int w = 0, h = 0, isDib = -1;
    // With no buffer GetData reports the size needed and the dimensions in twips: 7 x 15 = 105 and
    // 5 x 15 = 75.
    const int size = back->GetData(0, nullptr, &w, &h, &isDib);
    EXPECT_EQ(isDib, 1);
    EXPECT_EQ(w, 105);
    EXPECT_EQ(h, 75);
    EXPECT_EQ(size, static_cast<int>(GlobalSize(back->picture->dib)));
    std::vector<char> buffer(10);
    // A buffer that is too small gets the leading bytes, and the answer is the count copied, not
    // the full size. The dimension pointers may be null.
    EXPECT_EQ(back->GetData(10, buffer.data(), nullptr, nullptr, nullptr), 10);
    // The block starts with its BITMAPINFOHEADER, whose first field is its own size of 40, low
    // byte first.
    EXPECT_EQ(buffer[0], 40) << "the header comes first";
}

// Reads the group text after "\\pict" into the picture; Read's answer.
int ReadGroup(APIC_OBJ* picture, const std::string& group) {
    std::vector<char> text(group.begin(), group.end());
    text.push_back('\0');
    REAL1_QLTSTREAM stream(nullptr, nullptr, text.data());
    return picture->Read(&stream, nullptr);
}

TEST_F(PictureObjectTest, AMetafileGroupsSizeIsItsOwnGoalWithinThePictureLimits) {
    const std::string meta = picture_bytes::Hex(picture_bytes::MakeMetafileBytes(100, 50));
    APIC_OBJ* first = NewPicture();
    ASSERT_NE(first, nullptr);
    // The goals decide: 2880 / 15 = 192 and 720 / 15 = 48 pixels. The extents of 2540 hundredths
    // of a millimetre would have given an inch, 96 pixels, and the written width of 9 is passed
    // over as well.
    ASSERT_GT(ReadGroup(first, "\\wmetafile8\\picw2540\\pich2540\\picwgoal2880\\pichgoal720\\qltwidth9 " + meta + "}"), 0);
    EXPECT_EQ(PictureRect(first).right, 192);
    EXPECT_EQ(PictureRect(first).bottom, 48);

    // A group without goals takes its extents, not the goals read before.
    APIC_OBJ* second = NewPicture();
    // Extents are hundredths of a millimetre: 5080 is two inches or 192 pixels, and 2540 is 96. A
    // goal left over from the first group would give 192 by 48.
    ASSERT_GT(ReadGroup(second, "\\wmetafile8\\picw5080\\pich2540 " + meta + "}"), 0);
    EXPECT_EQ(PictureRect(second).right, 192);
    EXPECT_EQ(PictureRect(second).bottom, 96);
    // A group without a picture keeps the object's size unless it gives one.
    APIC_OBJ* none = NewPicture();
    // The hex data has no picture type, so no picture results, yet the read still succeeds. The
    // height is given in pixels, and the width stays at the 30 of a new object.
    ASSERT_GT(ReadGroup(none, "\\qltheight12 0a0b}"), 0);
    EXPECT_EQ(PictureRect(none).right, 30);
    EXPECT_EQ(PictureRect(none).bottom, 12);

    // A goal of 2,000,000,000 twips (whose ten-thousandths overflow 32
    // bits) is the largest picture side; saved, it reads back as that.
    APIC_OBJ* huge = NewPicture();
    // The goal alone is over 133 million pixels, before the scale of 400 percent, so the width
    // stops at 65535. The height is not affected: 1440 / 15 = 96.
    ASSERT_GT(ReadGroup(huge, "\\wmetafile8\\picw2540\\pich2540\\picwgoal2000000000\\pichgoal1440\\picscalex400 " +
                                  meta + "}"), 0);
    EXPECT_EQ(PictureRect(huge).right, 65535);
    EXPECT_EQ(PictureRect(huge).bottom, 96);
    REAL2_QLTSTREAM out(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    out.raw = 1;
    huge->Write(&out, nullptr);
    const std::string rtf = MemoryStreamText(&out);
    ASSERT_EQ(rtf.rfind("{\\pict\\wmetafile8", 0), 0u) << rtf.substr(0, 100);
    // A minus sign here would mean that the scale overflowed while it was being written.
    EXPECT_EQ(rtf.find("\\picscalex-"), std::string::npos) << rtf.substr(0, 100);
    APIC_OBJ* back = NewPicture();
    // Drops the six characters of the opening brace and the picture word, which ReadGroup expects
    // to be consumed already.
    ASSERT_GT(ReadGroup(back, rtf.substr(6)), 0);
    EXPECT_NEAR(PictureRect(back).right, 65535, 1) << "within the rounding of the scale";
    EXPECT_EQ(PictureRect(back).bottom, 96);

    // The size parameters hold the same limit.
    ASSERT_EQ(huge->SetParam(nullptr, 2, "2147483647", 0), 0);
    EXPECT_EQ(PictureRect(huge).right, 65535);
}

// The metafile is an inch by half an inch, which loads as 96 x 48 pixels and is reported as 1440 x
// 720 twips. The picture keeps its metafile type, and GetData converts it on the way out.
TEST_F(PictureObjectTest, AMetafilePictureHandsItsDataAsAnEnhancedMetafile) {
    APIC_OBJ* picture = LoadedPicture(BoxMetafile("drawing.WMF"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture->type, kPictMetafile);
    EXPECT_EQ(picture->width, 96);
    EXPECT_EQ(picture->height, 48);
    int w = 0, h = 0, isDib = -1;
    const int size = picture->GetData(0, nullptr, &w, &h, &isDib);
    EXPECT_EQ(isDib, 0);
    EXPECT_EQ(w, 1440);
    EXPECT_EQ(h, 720);
    ASSERT_GT(size, 0);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    // The usual two calls: the first gave the size, the second fills a buffer of exactly that size
    // and must answer the same number.
    ASSERT_EQ(picture->GetData(size, bytes.data(), nullptr, nullptr, nullptr), size);
    // SetEnhMetaFileBits returns null for bytes that are not an enhanced metafile, so it serves as
    // the format check. The handle it makes is separate from the picture and is deleted here.
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(size), bytes.data());
    ASSERT_NE(emf, nullptr) << "the bytes are an enhanced metafile";
    DeleteEnhMetaFile(emf);
}

TEST_F(PictureObjectTest, GifAndJpegFilesLoadAsDibs) {
    picture_bytes::GifShape shape;
    shape.width = 9;
    shape.height = 6;
    APIC_OBJ* fromGif = LoadedPicture(BytesFile("anim.gif", picture_bytes::MakeGif(shape)));
    ASSERT_NE(fromGif, nullptr);
    EXPECT_EQ(fromGif->picture->type, kPictDib);
    // GIF pixels are palette indexes, so the loaded DIB comes with a palette.
    EXPECT_NE(fromGif->picture->palette, nullptr);
    EXPECT_EQ(PictureRect(fromGif).right, 9);
    EXPECT_EQ(PictureRect(fromGif).bottom, 6);

    // A picture's HTML image is a JPEG side file that loads back at its
    // size (through the image compressor).
    HtmlImageFolder folder;
    APIC_OBJ* red = LoadedPicture(RedBmp(100, 50));
    ASSERT_NE(red, nullptr);
    const std::string jpeg = folder.File("pic1.jpg");
    REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    // With a full path in the format, Write also puts the image file there; the stream gets only
    // the tag.
    EXPECT_EQ(red->Write(&stream, ("html:" + jpeg).c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(jpeg)) << "the image compressor is registered by the build";
    APIC_OBJ* fromJpeg = LoadedPicture(jpeg);
    ASSERT_NE(fromJpeg, nullptr);
    EXPECT_EQ(fromJpeg->picture->type, kPictDib);
    EXPECT_EQ(PictureRect(fromJpeg).right, 100);
    EXPECT_EQ(PictureRect(fromJpeg).bottom, 50);
    // JPEG is lossy, so the pixel in the middle is checked for being clearly red instead of for
    // the exact colour.
    const COLORREF c = picture_bytes::DibPixel(fromJpeg->picture->dib, 50, 25);
    EXPECT_GT(GetRValue(c), 200);
    EXPECT_LT(GetGValue(c), 60);
}

TEST_F(PictureObjectTest, OtherDescriptionsAndNamesGoToTheModuleBefore) {
    const std::string path = platform::testing::BuildPath("QLT_TEST_MODULE_DIR", "/libQltObjModA.so");
    HINSTANCE previous = LoadLibraryA(path.c_str());
    ASSERT_NE(previous, nullptr);
    // Setting the earlier module changes state that all pictures share, so it is copied first and
    // put back at the end.
    const PICMODULESTATE saved = g_picModule;
    const char* word = nullptr;
    ASSERT_EQ(PictureSetOldCreator(ControlModuleHandle, previous, &word), 1);
    // Once another module is chained behind it, the picture module also answers for that module's
    // name, besides its own.
    EXPECT_EQ(PictureItsI("libQltObjModA.so"), 1);
    EXPECT_EQ(PictureItsI("QLTKVPIC.DLL"), 1);
    EXPECT_EQ(PictureItsI("other.dll"), 0);
    // "a:1" is not a picture description, so the request passes to the earlier module. The failed
    // cast to APIC_OBJ shows that the object is not a picture.
    EXTOBJ* passed = PictureNewExtObj(window_, "a:1", kNewObjectMode);
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(dynamic_cast<APIC_OBJ*>(passed), nullptr);
    // The object's code lives in the loaded library, so it has to be destroyed before FreeLibrary.
    // The module state is restored first for the same reason: it must not keep pointing into a
    // library that is gone.
    passed->DeletingDtor(1);
    // The earlier module does not take "z:1" either, and its null is the final answer.
    EXPECT_EQ(PictureNewExtObj(window_, "z:1", kNewObjectMode), nullptr);
    g_picModule = saved;
    FreeLibrary(previous);
}

TEST(PictureModuleTest, OwnershipAndCreation) {
    for (const char* name : {"QLTKVPIC.DLL", "qltkvpic.dll", "QltKvPic.Dll"}) EXPECT_EQ(PictureItsI(name), 1) << name;
    // The name has to match in full, apart from case: a trailing space or a missing last letter is
    // enough to be refused.
    for (const char* name : {"QLTKVPIC.DLL ", "QLTKVPIC.DL", "QLTKVOLE.DLL", ""}) EXPECT_EQ(PictureItsI(name), 0) << name;
    EXPECT_EQ(PictureItsI(nullptr), 0);
    EXPECT_EQ(PictureExtObjVersion(), 2);
    const PICMODULESTATE saved = g_picModule;
    const char* word = nullptr;
    // Without an earlier module the chain ends here and the call still succeeds. It also hands
    // back the RTF word under which the module wants to be registered.
    EXPECT_EQ(PictureSetOldCreator(nullptr, nullptr, &word), 1);
    EXPECT_STREQ(word, "\\pict");
    EXPECT_EQ(g_picModule.externAction, &QLT_EXTERNOLEACTION);
    EXPECT_EQ(g_picModule.prevNewObject, nullptr);
    g_picModule = saved;
}

TEST_F(PictureObjectTest, TheModuleMakesPicturesForItsKindOnly) {
    // Only the first six letters decide, in any case, so "QLTpicture" passes and "QLTpi:" below
    // does not. A null description counts as a picture too.
    for (const char* description : {"QLTPIC:C:\\a.bmp", "qltpic", "QLTpicture", static_cast<const char*>(nullptr)}) {
        EXTOBJ* object = PictureNewExtObj(window_, description, kNewObjectMode);
        auto* picture = dynamic_cast<APIC_OBJ*>(object);
        ASSERT_NE(picture, nullptr) << (description ? description : "<null>");
        EXPECT_EQ(picture->control, control_);
        EXPECT_EQ(picture->window, window_);
        // Creation does not keep the description or load the file named in it; loading is left to
        // Create.
        EXPECT_EQ(picture->description, nullptr);
        // These objects come straight from the module and not through NewPicture, so the fixture
        // does not know them and the test destroys them itself.
        picture->DeletingDtor(1);
    }
    EXPECT_EQ(PictureNewExtObj(window_, "QLTpi:", kNewObjectMode), nullptr);
    EXPECT_EQ(PictureNewExtObj(window_, "OLEobj", kNewObjectMode), nullptr);
    EXPECT_EQ(PictureNewExtObj(nullptr, "qltpic:", kNewObjectMode), nullptr);
    EXPECT_EQ(PictureNewExtObj(window_, "qltpic:", 1), nullptr);
    // A window that is no control's.
    HWND other = MakeWindow(0, 0, 10, 10);
    // The window is valid but has no control behind it for the picture to belong to, so the result
    // is null.
    EXPECT_EQ(PictureNewExtObj(other, "qltpic:", kNewObjectMode), nullptr);
    DestroyWindow(other);
}

// The host reaches the parameters of the selected pictures through the
// exported entry points, by the control's dispatch pointer.
TEST_F(PictureObjectTest, TheSelectedPicturesParametersThroughTheExportedEntries) {
    ASSERT_EQ(Read("{\\rtf1\\f0\\fs24 one two}"), 1);
    APIC_OBJ* wide = LoadedPicture(RedBmp(96, 48, "wide.bmp"));
    APIC_OBJ* small = LoadedPicture(RedBmp(48, 24, "small.bmp"));
    ASSERT_TRUE(wide && small);
    // Inserted from the back to the front: position 7 is the end of "one two", and placing the
    // small picture there first leaves position 3 valid for the wide one. In the text the wide
    // picture then comes first.
    for (auto [object, at] : {std::pair{small, 7}, std::pair{wide, 3}}) {
        Forget(object);  // the paragraph owns it
        doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{0, at, nullptr};
        ctx_->InsertString("\r", 15, 0, object, 0);
    }
    PARITER it{doc_, 0, ParAt(doc_, 0)};
    ctx_->EnsureLayout(&it);
    // The entry points work on the selection, so it is stretched over the whole paragraph to take
    // in both pictures.
    doc_->selStart = doc_->anchor = TEXTPOS{0, 0, nullptr};
    doc_->selEnd = doc_->cursor = TEXTPOS{0, ParAt(doc_, 0)->charCount, nullptr};

    FakeDispatch host;
    // The exported functions get only a dispatch pointer; this property is how they find the
    // control behind it.
    host.SetI4(u"QltStruct", ControlStructValue(control_));
    BSTR out = nullptr;
    ASSERT_EQ(QLT_GETOBJ_NAMES(&host, "QLTpic", &out), 0);
    EXPECT_EQ(ByteText(out),
              "011=Frame Type018=Base Line Descent006=Width007=Height015=PictureHandler009=UserStr1009=UserStr2"
              "009=UserStr3");
    SysFreeString(out);
    out = nullptr;
    // 96 pixels x 15 = 1440. The wide picture answers because it comes first in the text, although
    // it was inserted last.
    ASSERT_EQ(QLT_GETOBJ_PARAM(&host, nullptr, "Width", &out), 0);
    EXPECT_EQ(ByteText(out), "1440") << "the first selected picture answers";
    SysFreeString(out);

    // Writing reaches every selected picture.
    EXPECT_EQ(QLT_SETOBJ_PARAM(&host, "QLTpic", "Height", "360"), 0);
    EXPECT_EQ(QLT_SETOBJ_PARAM(&host, nullptr, "Frame Type", "2"), 0);
    for (APIC_OBJ* picture : {wide, small}) {
        EXPECT_EQ(picture->height, 24);
        EXPECT_EQ(picture->frameWord & kFrameTypeMask, kFrameShadow);
    }
    EXPECT_EQ(wide->width, 96);

    QLT_PARAMTYPE type{-1, -1, nullptr};
    ASSERT_EQ(QLT_GETOBJ_PARAMTYPE(&host, nullptr, "picturehandler", &type), 0);
    EXPECT_EQ(type.valueKind, kParamPicture);
    EXPECT_EQ(type.index, 4);
    EXPECT_EQ(ByteText(type.info), "*.bmp;*.dib;*.ico;*.wmf");
    SysFreeString(type.info);
    // Another kind's filter reaches none of them.
    EXPECT_EQ(QLT_SETOBJ_PARAM(&host, "QLTole", "Height", "720"), 0);
    EXPECT_EQ(small->height, 24);
}

}  // namespace
