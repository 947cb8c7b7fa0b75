// The file numbers of the property engine, probed at the engine level
// (TEXTCTX::SetProperty and GetProperty with the property number): loading a
// file into the document, saving the selection, the file name and the data
// types, through real files in a temporary folder.
#include "formats/RtfWriter.h"
#include "tests/RtfTestSupport.h"

#include <oleauto.h>
#include <platform/text.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Setting the load or save number starts a transfer in the given mode, and getting it reads the
// result of that transfer. The other three only store what a transfer uses.
constexpr int32_t kFileLoad = 76, kFileSave = 77, kFileName = 78, kDataType = 111, kExtDataType = 123;

class FileTransferTest : public RtfLaidOutTest {
protected:
    void SetUp() override {
        RtfLaidOutTest::SetUp();
        // The process id and the test name keep the folders of tests running at the same time
        // apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qlt-filetransfer-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not keep the base class from cleaning up.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        RtfLaidOutTest::TearDown();
    }
    void Build(const std::string& body) { BuildLaidOut("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}"); }
    std::string PathOf(const char* name) const { return (folder_ / name).string(); }
    // The value is either a plain number or a pointer passed as an integer, depending on the
    // property, as SetName does with its C string.
    int32_t Set(int32_t number, LPARAM value) { return ctx_->SetProperty(number, value); }
    int32_t SetName(const std::string& name) { return Set(kFileName, reinterpret_cast<LPARAM>(name.c_str())); }
    // The slot starts with a marker, so a property that writes nothing gives back 0x5555 instead
    // of a believable result.
    int16_t Get16(int32_t number) {
        int16_t slot = 0x5555;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        return slot;
    }
    // The returned string belongs to the caller, so it is freed once it has been converted.
    std::string GetName() {
        BSTR name = nullptr;
        EXPECT_EQ(ctx_->GetProperty(kFileName, reinterpret_cast<LPARAM>(&name)), 0);
        std::string out = TEXTCTX::AnsiFromBStr(name);
        SysFreeString(name);
        return out;
    }
    // A file that cannot be opened also reads as an empty string, so a comparison with "" alone
    // does not prove that the file exists.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteAll(const std::string& path, const std::string& data) {
        // The temporary stream is closed at the end of the statement, so the data is on file
        // before the engine opens it.
        std::ofstream(path, std::ios::binary) << data;
    }
    // The end lies behind the last character of the last paragraph. For "Hello bold" and "World"
    // that is paragraph 1, position 5.
    void SelectAll() {
        TEXTPAR* last = ParAt(doc_, doc_->parCount - 1);
        Select(0, 0, doc_->parCount - 1, last ? last->charCount : 0);
    }

    std::filesystem::path folder_;
};

// Each row saves a two-paragraph document and loads the file over the selected word of "[sel]".
// The brackets lie outside the selection, so they must survive around whatever was loaded.
TEST_F(FileTransferTest, EachDataTypeRoundTripsThroughAFile) {
    // Data type 1 is the writer's paragraph-format form (flags 4): the
    // paragraph words without the text, so nothing comes back of it.
    struct Row {
        int32_t dataType, external;
        const char* loaded;
        bool keepsBold;
    } rows[] = {{0, 0, "[Hello bold|World]", false},
                {1, 0, "[]", false},
                {2, 0, "[Hello bold|World]", true},
                {3, 0, "[Hello bold|World]", true},
                {4, kRtfFlagsForeign, "[Hello bold|World]", true},
                // User defined without an external data type: plain text both ways.
                {4, 0, "[Hello bold|World]", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dataType);
        Build("Hello {\\b bold}\\par World");
        const std::string path = PathOf(("out" + std::to_string(r.dataType) + "-" + std::to_string(r.external)).c_str());
        EXPECT_EQ(SetName(path), 0);
        EXPECT_EQ(Set(kDataType, r.dataType), 0);
        EXPECT_EQ(Set(kExtDataType, r.external), 0);
        SelectAll();
        // The value returned by the set call and the stored file result are separate: the first
        // tells whether the request was accepted, the second how the transfer went.
        EXPECT_EQ(Set(kFileSave, 1), 0);
        EXPECT_EQ(Get16(kFileSave), 0);
        const std::string saved = ReadAll(path);
        if (r.dataType == 0 || (r.dataType == 4 && r.external == 0)) {
            EXPECT_EQ(saved, "Hello bold\r\nWorld");
        } else if (r.dataType == 1) {
            EXPECT_EQ(saved.find("Hello"), std::string::npos) << saved;
        } else {
            EXPECT_NE(saved.find("bold"), std::string::npos) << saved;
        }
        // The selection is as it was.
        EXPECT_TRUE(TextPosEqual(doc_->selStart, TEXTPOS{0, 0, nullptr}));
        EXPECT_TRUE(TextPosEqual(doc_->selEnd, TEXTPOS{1, 5, nullptr}));

        // Into another document, replacing its selection.
        FreeText(doc_);
        Build("[sel]");
        // Positions 1 to 4 cover "sel" without its brackets.
        Select(0, 1, 0, 4);
        EXPECT_EQ(Set(kFileLoad, 1), 0);
        EXPECT_EQ(Get16(kFileLoad), 0);
        EXPECT_EQ(Paragraphs(), r.loaded);
        // Type 1 brings back no text and leaves one paragraph, so there is no character to
        // examine. In the other rows "[Hello " fills positions 0 to 6, and position 7 is the b of
        // "bold".
        if (doc_->parCount == 2) {
            EXPECT_EQ(FontAt(0, 7).bold != 0, r.keepsBold);
        }
        // The control keeps its own copy of the document width, and a load has to leave the two
        // equal.
        EXPECT_EQ(control_->GetControlData()->docWidth, doc_->docWidth);
        FreeText(doc_);
    }
}

TEST_F(FileTransferTest, LoadResultsAreReadOnce) {
    Build("keep");
    // A missing file does not make the set call fail. The failure appears as -1 in the first read,
    // which also resets the stored result to 0.
    EXPECT_EQ(SetName(PathOf("missing.txt")), 0);
    EXPECT_EQ(Set(kFileLoad, 1), 0);
    EXPECT_EQ(Get16(kFileLoad), -1);
    EXPECT_EQ(Get16(kFileLoad), 0);
    EXPECT_EQ(Paragraphs(), "keep");

    // While a transfer runs the result is kept (it is the running mode).
    control_->GetControlData()->lastLoadResult = 2;
    // With the busy mark set, reading does not reset the result, and new loads and saves are
    // refused with 1 without touching it. Once the mark is cleared, the 2 is read one last time
    // and then becomes 0.
    doc_->streamBusy = 1;
    EXPECT_EQ(Get16(kFileLoad), 2);
    EXPECT_EQ(Get16(kFileLoad), 2);
    EXPECT_EQ(Set(kFileLoad, 1), 1);
    EXPECT_EQ(Set(kFileSave, 1), 1);
    doc_->streamBusy = 0;
    EXPECT_EQ(Get16(kFileLoad), 2);
    EXPECT_EQ(Get16(kFileLoad), 0);
}

// Mode 0 does nothing and reports no error. A bad mode or design mode is refused with 1, where a
// load also stores -1 but a save leaves 0. An unknown data type is accepted with 0 and fails
// through the file result.
TEST_F(FileTransferTest, RefusedLoadsAndSavesChangeNothing) {
    Build("keep");
    const std::string path = PathOf("in.txt");
    WriteAll(path, "new");
    EXPECT_EQ(SetName(path), 0);
    struct Row {
        const char* name;
        int32_t number, mode, runMode, dataType, result, fileResult;
    } rows[] = {
        {"load mode 0", kFileLoad, 0, 2, 0, 0, 0},
        {"load mode 4", kFileLoad, 4, 2, 0, 1, -1},
        {"load mode -1", kFileLoad, -1, 2, 0, 1, -1},
        {"load in design mode", kFileLoad, 1, 1, 0, 1, -1},
        {"load of an unknown data type", kFileLoad, 1, 2, 9, 0, -1},
        {"save mode 0", kFileSave, 0, 2, 0, 0, 0},
        {"save mode 4", kFileSave, 4, 2, 0, 1, 0},
        {"save in design mode", kFileSave, 1, 1, 0, 1, 0},
        {"save of an unknown data type", kFileSave, 1, 2, 9, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SelectAll();
        // Run mode 1 is the design mode of the row names. Mode 2 is put back before the result is
        // read, so the read itself takes place under the same conditions in each row.
        control_->SetRunMode(r.runMode);
        EXPECT_EQ(Set(kDataType, r.dataType), 0);
        EXPECT_EQ(Set(r.number, r.mode), r.result);
        control_->SetRunMode(2);
        EXPECT_EQ(Get16(r.number), r.fileResult);
        EXPECT_EQ(Paragraphs(), "keep");
        // Checked for the saves above all: a refused save must not have emptied the existing file.
        EXPECT_EQ(ReadAll(path), "new");
    }
}

TEST_F(FileTransferTest, SavingNeedsASelectionUnlessTheDocumentIsEmpty) {
    Build("text");
    const std::string path = PathOf("out.txt");
    EXPECT_EQ(SetName(path), 0);
    // Start and end coincide, so nothing is selected. The save is refused before the file is
    // created.
    Select(0, 2, 0, 2);
    EXPECT_EQ(Set(kFileSave, 1), 1);
    EXPECT_EQ(Get16(kFileSave), -1);
    EXPECT_FALSE(std::filesystem::exists(path));

    FreeText(doc_);
    Build("");
    EXPECT_EQ(Set(kDataType, 3), 0);
    EXPECT_EQ(Set(kFileSave, 1), 0);
    EXPECT_EQ(Get16(kFileSave), 0);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(ReadAll(path).rfind("{\\rtf", 0), 0u);

    // Without any paragraph, too.
    FreeText(doc_);
    ASSERT_EQ(doc_->parCount, 0);
    // Type 0 comes last, so the file is left as the plain text form of nothing, which replaces the
    // RTF of the earlier save.
    for (int32_t type : {3, 0}) {
        EXPECT_EQ(Set(kDataType, type), 0);
        EXPECT_EQ(Set(kFileSave, 1), 0);
        EXPECT_EQ(Get16(kFileSave), 0) << type;
    }
    EXPECT_EQ(ReadAll(path), "");
    WriteAll(path, "loaded");
    EXPECT_EQ(Set(kDataType, 0), 0);
    // Loading also has to work from this state, where no paragraph exists to insert into.
    EXPECT_EQ(Set(kFileLoad, 1), 0);
    EXPECT_EQ(Get16(kFileLoad), 0);
    EXPECT_EQ(Paragraphs(), "loaded");
}

TEST_F(FileTransferTest, NamesThatCannotBeAPathFailCleanly) {
    Build("keep");
    SelectAll();
    // None stored, empty, and one with a character 0 inside (which would
    // name a different, shorter path).
    EXPECT_EQ(Set(kFileLoad, 1), 0);
    EXPECT_EQ(Get16(kFileLoad), -1);
    EXPECT_EQ(SetName(""), 0);
    EXPECT_EQ(Set(kFileSave, 1), 0);
    EXPECT_EQ(Get16(kFileSave), -1);
    const std::string shorter = PathOf("a");
    WriteAll(shorter, "other");
    CONTROLDATA* data = control_->GetControlData();
    // The name is put into the control data directly, because SetName passes a C string that would
    // end at the inner character 0. The old string is freed first, since the field is about to
    // lose it.
    SysFreeString(data->fileName);
    const std::u16string wide = platform::AnsiToUtf16(shorter) + u'\0' + u"b";
    data->fileName = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
    EXPECT_EQ(Set(kFileLoad, 1), 0);
    EXPECT_EQ(Get16(kFileLoad), -1);
    EXPECT_EQ(Set(kFileSave, 1), 0);
    EXPECT_EQ(Get16(kFileSave), -1);
    EXPECT_EQ(Paragraphs(), "keep");
    // Had the path been cut at the character 0, the save would have overwritten this file.
    EXPECT_EQ(ReadAll(shorter), "other");
}

TEST_F(FileTransferTest, TheFileNameAndTheExternalDataTypeAreStored) {
    // No name is stored at first. Reading it gives an empty string and leaves a non-null one in
    // the field.
    EXPECT_EQ(control_->GetControlData()->fileName, nullptr);
    EXPECT_EQ(GetName(), "");
    EXPECT_NE(control_->GetControlData()->fileName, nullptr);
    EXPECT_EQ(SetName("C:\\Lebensl\xe4ufe\\cv.rtf"), 0);
    EXPECT_EQ(GetName(), "C:\\Lebensl\xe4ufe\\cv.rtf");
    // A null pointer clears the stored name instead of being refused.
    EXPECT_EQ(Set(kFileName, 0), 0);
    EXPECT_EQ(GetName(), "");
    EXPECT_EQ(Set(kExtDataType, 109), 0);
    EXPECT_EQ(Get16(kExtDataType), 109);
    // The data type is answered by the dispatch layer: nothing written here.
    EXPECT_EQ(Set(kDataType, 3), 0);
    EXPECT_EQ(Get16(kDataType), 0x5555);
}

// No file name is set in this test: mode 3 asks the host for the data and hands it the result, so
// it needs none.
TEST_F(FileTransferTest, ModeThreeExchangesTheDataThroughTheHost) {
    Build("x");
    int handed = 0;
    events_.onGet = [&](int16_t& flag, std::string& data) {
        // Only the first request is answered. Later ones leave the flag and the data untouched, so
        // the text arrives once.
        if (handed++ == 0) {
            flag = 1;
            data = "from host";
        }
    };
    Select(0, 0, 0, 1);
    EXPECT_EQ(Set(kFileLoad, 3), 0);
    EXPECT_EQ(Get16(kFileLoad), 0);
    EXPECT_EQ(Paragraphs(), "from host");

    // Emptied so that the first entry is sure to come from the save below.
    events_.puts.clear();
    SelectAll();
    EXPECT_EQ(Set(kFileSave, 3), 0);
    EXPECT_EQ(Get16(kFileSave), 0);
    ASSERT_FALSE(events_.puts.empty());
    EXPECT_EQ(events_.puts[0], "from host");
}

}  // namespace
