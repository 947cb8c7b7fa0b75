// The saved editor state: its layout in an archive, a state carried from
// one control to another and through an archive into a third, and saved
// data that is damaged in each of the ways an archive can be, which is
// refused with the control left as it was.
#include "EditTestSupport.h"

#include "QLT32_Emulator.h"

#include <afxole.h>
#include <coml2api.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The values the control keeps in its saved state, set to something other
// than their defaults on the source.
void SetDistinctState(CQLT32_Emulator& ctl) {
    ctl.SetDocWidth(7777);
    ctl.SetScrollBarV(CQLT32_Emulator::QLT_SCROLLBAR_VISIBLE);
    ctl.SetScrollBarH(CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    ctl.SetCaretWidth(3);
    ctl.SetDropFileMode(1);
    ctl.SetChangeEventMask(7);
}

void ExpectDistinctState(CQLT32_Emulator& ctl) {
    EXPECT_EQ(ctl.GetDocWidth(), 7777);
    EXPECT_EQ(ctl.GetScrollBarV(), CQLT32_Emulator::QLT_SCROLLBAR_VISIBLE);
    EXPECT_EQ(ctl.GetScrollBarH(), CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    EXPECT_EQ(ctl.GetCaretWidth(), 3);
    EXPECT_EQ(ctl.GetDropFileMode(), 1);
    EXPECT_EQ(ctl.GetChangeEventMask(), 7);
}

std::vector<BYTE> Saved(CQLT32_Emulator& ctl) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ctl.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads the bytes into the control; the archive is handed to `after` while
// still open, so that a test can see where loading left it.
template <class After>
void Load(CQLT32_Emulator& ctl, std::vector<BYTE> bytes, After&& after) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ctl.Serialize(ar);
    after(ar);
}
void Load(CQLT32_Emulator& ctl, const std::vector<BYTE>& bytes) {
    Load(ctl, bytes, [](CArchive&) {});
}

// A saved form around an image of our own.
std::vector<BYTE> SavedForm(const std::vector<BYTE>& image, DWORD count) {
    std::vector<BYTE> bytes;
    bytes.reserve(18 + image.size());
    bytes.push_back(13);
    for (const char ch : std::string("Varmel_050824")) bytes.push_back(static_cast<BYTE>(ch));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(count >> (8 * i)));
    bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

// The control's own stream inside a saved form's image.
std::vector<BYTE> ContentsOf(const std::vector<BYTE>& saved) {
    ILockBytes* bytes = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    ULARGE_INTEGER start{};
    ULONG written = 0;
    bytes->WriteAt(start, saved.data() + 18, static_cast<ULONG>(saved.size() - 18), &written);
    IStorage* storage = nullptr;
    EXPECT_EQ(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage),
              S_OK);
    std::vector<BYTE> contents;
    IStream* stream = nullptr;
    if (storage && storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) == S_OK) {
        BYTE chunk[256];
        ULONG read = 0;
        while (stream->Read(chunk, sizeof chunk, &read) == S_OK && read > 0) contents.insert(contents.end(), chunk, chunk + read);
        stream->Release();
    }
    if (storage) storage->Release();
    bytes->Release();
    return contents;
}

// A saved form whose image is a compound file the layer opens, with
// `contents` as the control's stream.
std::vector<BYTE> FormWithContents(const std::vector<BYTE>& contents) {
    ILockBytes* bytes = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IStream* stream = nullptr;
    EXPECT_EQ(storage->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    ULONG written = 0;
    stream->Write(contents.data(), static_cast<ULONG>(contents.size()), &written);
    stream->Release();
    storage->Release();
    STATSTG stat{};
    bytes->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> image(static_cast<size_t>(stat.cbSize.QuadPart));
    ULARGE_INTEGER start{};
    ULONG read = 0;
    bytes->ReadAt(start, image.data(), static_cast<ULONG>(image.size()), &read);
    bytes->Release();
    return SavedForm(image, static_cast<DWORD>(image.size()));
}

}  // namespace

TEST_F(EditorStateTest, TheSavedFormIsTheMarkerTheCountAndACompoundFileImage) {
    CQLT32_Emulator& ctl = Control(0);
    const std::vector<BYTE> bytes = Saved(ctl);
    ASSERT_GT(bytes.size(), 18u + 512u);
    EXPECT_EQ(bytes[0], 13);
    EXPECT_EQ(std::memcmp(bytes.data() + 1, "Varmel_050824", 13), 0);
    DWORD count = 0;
    std::memcpy(&count, bytes.data() + 14, 4);
    EXPECT_EQ(count, bytes.size() - 18);
    const BYTE signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_EQ(std::memcmp(bytes.data() + 18, signature, sizeof signature), 0);
    EXPECT_FALSE(ContentsOf(bytes).empty()) << "the control saved itself into the image";
}

TEST_F(EditorStateTest, TheStateCarriesToAnotherControlAndThroughAnArchiveToAThird) {
    CQLT32_Emulator& source = Control(0);
    SetDistinctState(source);
    const std::vector<BYTE> bytes = Saved(source);
    CQLT32_Emulator& copy = Control(1);
    Load(copy, bytes);
    ExpectDistinctState(copy);

    // Through a file archive written and read in separate passes.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString("before");
        copy.Serialize(ar);
        ar << static_cast<DWORD>(0xFEEDC0DE);
        ar.Close();
    }
    file.SeekToBegin();
    CQLT32_Emulator& third = Control(2);
    CArchive ar(&file, CArchive::load);
    CString before;
    ar >> before;
    third.Serialize(ar);
    DWORD after = 0;
    ar >> after;
    EXPECT_EQ(before, "before");
    EXPECT_EQ(after, 0xFEEDC0DEu) << "the state is read to its end and no further";
    ExpectDistinctState(third);
}

// Every kind of damage leaves the control with the state it had.
TEST_F(EditorStateTest, DamagedSavedStateIsRefusedAndTheControlKeepsItsState) {
    CQLT32_Emulator& source = Control(0);
    SetDistinctState(source);
    const std::vector<BYTE> good = Saved(source);
    const std::vector<BYTE> contents = ContentsOf(good);
    ASSERT_GT(contents.size(), 40u);
    // The control's data with a consistent length that breaks off after a
    // few values.
    std::vector<BYTE> brokenOff(contents.begin(), contents.begin() + 4 + 24);
    brokenOff[0] = 24, brokenOff[1] = brokenOff[2] = brokenOff[3] = 0;

    std::vector<BYTE> truncated(good.begin(), good.end() - 100);
    std::vector<BYTE> hugeCount = good;
    hugeCount[14] = hugeCount[15] = hugeCount[16] = 0xFF, hugeCount[17] = 0x7F;
    std::vector<BYTE> notACompoundFile = good;
    std::memset(notACompoundFile.data() + 18, 0x5A, 512);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool endOfFile;
    } cases[] = {
        {"the image breaks off", truncated, true},
        {"a count beyond the archive", hugeCount, true},
        {"only the marker", std::vector<BYTE>(good.begin(), good.begin() + 14), true},
        {"an image that is no compound file", notACompoundFile, false},
        {"a compound file without the control's stream", FormWithContents({}), false},
        {"the control's data breaks off", FormWithContents(brokenOff), false},
        {"an empty image", SavedForm({}, 0), false},
    };
    CQLT32_Emulator& target = Control(1);
    for (const Case& c : cases) {
        target.SetDocWidth(9000);
        target.SetCaretWidth(5);
        const std::vector<BYTE> kept = ContentsOf(Saved(target));
        int cause = -1;
        try {
            Load(target, c.bytes);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.endOfFile ? CArchiveException::endOfFile : -1) << c.name;
        EXPECT_EQ(target.GetDocWidth(), 9000) << c.name;
        EXPECT_EQ(target.GetCaretWidth(), 5) << c.name;
        EXPECT_EQ(ContentsOf(Saved(target)), kept) << c.name << ": the state the control would save";
    }
}

// A marker that differs, also only in case, loads nothing and leaves the
// archive just after the marker.
TEST_F(EditorStateTest, AnotherMarkerLoadsNothingAndStopsAfterTheMarker) {
    CQLT32_Emulator& source = Control(0);
    SetDistinctState(source);
    const std::vector<BYTE> good = Saved(source);
    CQLT32_Emulator& target = Control(1);
    const LONG width = target.GetDocWidth();
    ASSERT_NE(width, 7777);
    for (const char* marker : {"varmel_050824", "Varmel_050825", "Varmel_05082", ""}) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << CString(marker);
            ar.Write(good.data() + 14, static_cast<UINT>(good.size() - 14));
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        target.Serialize(ar);
        DWORD count = 0;
        ar >> count;
        EXPECT_EQ(count, good.size() - 18) << marker;
        EXPECT_EQ(target.GetDocWidth(), width) << marker;
        EXPECT_EQ(target.GetScrollBarV(), CQLT32_Emulator::QLT_SCROLLBAR_AUTOMATIC) << marker;
    }
}

// Without a control there is no state to save or to load into: the OLE
// exception says so, and the archive is not touched.
TEST_F(EditorStateTest, AFacadeWithoutItsControlRefusesBothWays) {
    CQLT32_Emulator uncreated;
    for (const UINT mode : {UINT(CArchive::store), UINT(CArchive::load)}) {
        std::vector<BYTE> bytes = Saved(Control(0));
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, mode);
        SCODE code = S_OK;
        try {
            uncreated.Serialize(ar);
        } catch (COleException* e) {
            code = e->m_sc;
            e->Delete();
        }
        EXPECT_EQ(code, E_NOINTERFACE) << mode;
        if (mode == CArchive::load) {
            CString marker;
            ar >> marker;
            EXPECT_EQ(marker, "Varmel_050824") << "nothing was read";
        }
        ar.Abort();
    }
}
