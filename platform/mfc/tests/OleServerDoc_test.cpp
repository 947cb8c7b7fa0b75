// Server documents (COleServerDoc over COleLinkingDoc and COleDocument):
// their life, the application lock, what embedding answers here, and
// saving through CMirrorFile, which replaces a file only when the save is
// complete.
#include <afxole.h>
#include <platform/test_skip.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A server document of one string; it can be told to fail its read or
// write after the first bytes.
class CTextServerDoc : public COleServerDoc {
    // Together with IMPLEMENT_DYNCREATE below, this lets the runtime class create the document,
    // which needs a constructor without arguments.
    DECLARE_DYNCREATE(CTextServerDoc)
public:
    CTextServerDoc() {
        ++alive;
        // Without this GetIDispatch would have no interface to give to the automation client in
        // the last test.
        EnableAutomation();
    }
    ~CTextServerDoc() override { --alive; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_text;
            if (failWrite) {
                // Without the flush the text could still sit in the archive's buffer when the
                // exception is thrown, and the test would not show that a partly written file is
                // discarded.
                ar.Flush();  // part of the document is on its way to the file
                // The exception is thrown with no file name, so the name that the failed save's
                // message must contain does not come from here.
                AfxThrowFileException(CFileException::diskFull, ENOSPC, nullptr);
            }
        } else {
            ar >> m_text;
        }
    }
    // Counts the calls so that tests can tell how often the framework emptied the document. The
    // base class is still called to do its own part.
    void DeleteContents() override {
        ++deleted;
        m_text.Empty();
        COleServerDoc::DeleteContents();
    }

    CString m_text;
    bool failWrite = false;
    int deleted = 0;
    // Shared by all documents of this class. It shows when a document that deletes itself is gone,
    // which cannot be asked through its pointer.
    static int alive;

protected:
    // There is no embedded item to offer, which is why GetEmbeddedItem answers null in the test
    // below.
    COleServerItem* OnGetEmbeddedItem() override { return nullptr; }
};
int CTextServerDoc::alive = 0;
IMPLEMENT_DYNCREATE(CTextServerDoc, COleServerDoc)

class ServerDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder is shared between tests, so it is cleared on both sides of each one. Tests
        // that count boxes then see only their own.
        platform::testing::ClearRecordedMessageBoxes();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("serverdoc-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        platform::testing::ClearRecordedMessageBoxes();
        // One test takes write permission away from the folder. It must be given back even when
        // that test stops early, or the files inside could not be removed.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // Returns the raw bytes, and an empty string if the file cannot be opened. A saved document is
    // an archive, with a length ahead of its characters, so tests compare these bytes with an
    // earlier reading and not with the text.
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder: a save leaves no temporary file behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    static ino_t Inode(const fs::path& path) {
        // Zeroed so that a failed stat gives 0 and not a random number.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_ino;
    }
    // Writes a document through the normal save path and returns its full path. A failed save is
    // recorded, but the path is returned all the same.
    std::string Saved(const char* name, const char* text) {
        CTextServerDoc doc;
        doc.m_text = text;
        const std::string path = (folder / name).string();
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        return path;
    }

    fs::path folder;
};

TEST_F(ServerDocTest, IsCreatedByNameAndLocksTheApplicationWhileItLives) {
    // A document left over from elsewhere would hold the lock and make the later checks
    // meaningless.
    ASSERT_TRUE(AfxOleCanExitApp());
    CObject* object = RUNTIME_CLASS(CTextServerDoc)->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(COleServerDoc)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(COleLinkingDoc)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(COleDocument)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CDocument)));
    // Creating the document is enough to take the lock; it has not been opened or registered.
    // Deleting it gives the lock back.
    EXPECT_FALSE(AfxOleCanExitApp());
    delete object;
    EXPECT_TRUE(AfxOleCanExitApp());
}

TEST_F(ServerDocTest, IsNeverEmbeddedNorLinkedAndOffersNoContainerInterface) {
    CTextServerDoc doc;
    EXPECT_FALSE(doc.IsEmbedded());
    EXPECT_EQ(doc.GetEmbeddedItem(), nullptr);
    EXPECT_FALSE(doc.Register(nullptr, (folder / "x.txt").string().c_str()));
    LPUNKNOWN unknown = doc.GetControllingUnknown();
    ASSERT_NE(unknown, nullptr);
    for (const IID* iid : {&IID_IOleObject, &IID_IPersistStorage, &IID_IDataObject}) {
        // Starts as a non-null value, so the check below proves that a refused query writes null
        // and does not merely leave the pointer alone.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(unknown->QueryInterface(*iid, &p), E_NOINTERFACE);
        EXPECT_EQ(p, nullptr);
    }
}

TEST_F(ServerDocTest, NewOpenAndSaveRunTheDocumentSteps) {
    const std::string path = Saved("a.txt", "stored text");
    CTextServerDoc doc;
    // The document starts with text and the modified flag set, so that clearing either one can be
    // seen.
    doc.m_text = "old";
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.deleted, 1);
    EXPECT_EQ(doc.m_text, "");
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.m_text, "stored text");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
}

TEST_F(ServerDocTest, AFailedOpenDeletesTheHalfReadContentsAndReportsIt) {
    const fs::path damaged = folder / "damaged.txt";
    // This file opens but cannot be read as a document, while missing.txt fails at the opening
    // itself. The two take different paths through OnOpenDocument.
    std::ofstream(damaged, std::ios::binary) << "\xFF\xFF\xFF";
    for (const fs::path& path : {damaged, folder / "missing.txt"}) {
        platform::testing::ClearRecordedMessageBoxes();
        CTextServerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path.string().c_str())) << path;
        const auto boxes = platform::testing::RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << path;
        EXPECT_NE(boxes[0].text.find(path.filename().string()), std::string::npos) << boxes[0].text;
        EXPECT_EQ(doc.m_text, "");
        // Emptied before the read and again after it failed; a file that
        // does not open leaves the document alone.
        EXPECT_EQ(doc.deleted, path == damaged ? 2 : 0) << path;
    }
    // The failed read left the file on disk untouched.
    EXPECT_EQ(Contents(damaged), "\xFF\xFF\xFF");
}

TEST_F(ServerDocTest, ASaveThatFailsMidwayLeavesTheOldFileAsItWas) {
    const std::string path = Saved("resume.txt", "the old contents");
    const std::string before = Contents(path);
    CTextServerDoc doc;
    doc.m_text = "new contents that never arrive";
    doc.failWrite = true;
    // Set beforehand to show that a failed save does not clear it; the user's changes still count
    // as unsaved.
    doc.SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"resume.txt"});
    EXPECT_TRUE(doc.IsModified());
    // Copied before the second failing save below, so that only the first one's message is
    // counted.
    const auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("resume.txt"), std::string::npos) << boxes[0].text;

    // A new file that fails is not created at all.
    const std::string fresh = (folder / "fresh.txt").string();
    EXPECT_FALSE(doc.OnSaveDocument(fresh.c_str()));
    EXPECT_EQ(Names(), std::vector<std::string>{"resume.txt"});
}

TEST_F(ServerDocTest, ASaveReplacesTheFileByRenameAndKeepsItsPermissions) {
    const std::string path = Saved("letter.txt", "first");
    // Owner read and write plus group read, that is 0640. A newly created file would commonly get
    // other permissions, so a match means they were carried over from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ino_t before = Inode(path);
    CTextServerDoc doc;
    doc.m_text = "second, longer than the first";
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // The old file still exists while its replacement is written, so the two cannot share an inode
    // number. An equal number would mean the file was rewritten in place.
    EXPECT_NE(Inode(path), before) << "a new file took the old one's name";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"letter.txt"});
    CTextServerDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path.c_str()));
    EXPECT_EQ(reread.m_text, "second, longer than the first");
}

TEST_F(ServerDocTest, ASaveThroughASymbolicLinkReplacesTheLinkedFile) {
    const std::string real = Saved("real.txt", "first");
    const fs::path link = folder / "link.txt";
    fs::create_symlink(real, link);
    CTextServerDoc doc;
    doc.m_text = "through the link";
    ASSERT_TRUE(doc.OnSaveDocument(link.string().c_str()));
    // Renaming onto the link's own path would have put an ordinary file in place of the link.
    EXPECT_TRUE(fs::is_symlink(link));
    CTextServerDoc reread;
    // Read through the real path, so the new text must have reached the linked file itself.
    ASSERT_TRUE(reread.OnOpenDocument(real.c_str()));
    EXPECT_EQ(reread.m_text, "through the link");
}

TEST_F(ServerDocTest, AFileThatCannotBeWrittenIsRefusedBeforeAnythingIsWritten) {
    const std::string path = Saved("locked.txt", "kept");
    const std::string before = Contents(path);
    // The folder stays writable, and a rename needs only that. The refusal therefore has to come
    // from the file's own permissions, checked at Open before a temporary file is made.
    fs::permissions(path, fs::perms::owner_read);
    CFileException error;
    CMirrorFile file;
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(Names(), std::vector<std::string>{"locked.txt"});
    CMirrorFile nowhere;
    // The parent folder "no" does not exist, which is reported as a bad path and not as denied
    // access.
    EXPECT_FALSE(nowhere.Open((folder / "no" / "x.txt").string().c_str(), CFile::modeCreate | CFile::modeWrite,
                              &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(Contents(path), before);
}

TEST_F(ServerDocTest, InAFolderThatTakesNoNewFilesTheFileIsWrittenInPlace) {
    if (::geteuid() == 0) CVDESK_SKIP_NOT_OURS("permissions do not bind the super-user");
    const std::string path = Saved("inplace.txt", "old");
    // Read and search permission still let the existing file be found and opened, but no temporary
    // file can be created beside it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    CTextServerDoc doc;
    doc.m_text = "new";
    // EXPECT and not ASSERT, so the folder's permissions are restored below even if the save
    // fails.
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    CTextServerDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path.c_str()));
    EXPECT_EQ(reread.m_text, "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"inplace.txt"});
}

TEST_F(ServerDocTest, AMirrorFileWritesBesideTheTargetUntilItCloses) {
    const std::string path = Saved("m.txt", "old");
    const std::string before = Contents(path);
    {
        CMirrorFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        // The path reported is the target's, although the bytes are going to a temporary file.
        EXPECT_EQ(file.GetFilePath(), CString(path.c_str()));
        file.Write("new", 3);
        EXPECT_EQ(Contents(path), before);
        // The target and the temporary file, side by side in the same folder.
        EXPECT_EQ(Names().size(), 2u);
        // Destroyed without Close: aborted.
    }
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"m.txt"});
    CMirrorFile file;
    // Writing the same three bytes as before, but now ending in Close, which is what puts them
    // under the target's name.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"m.txt"});
    // Without modeCreate the file itself is written.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite));
    // Nothing is truncated and writing starts at offset 0, so "N" replaces only the first byte of
    // "new" and gives "New". The change shows before Close, as there is no temporary file in this
    // mode.
    file.Write("N", 1);
    EXPECT_EQ(Contents(path), "New");
    file.Close();
}

TEST_F(ServerDocTest, AClosedDocumentLivesOnWhileAnAutomationClientHoldsIt) {
    auto* doc = new CTextServerDoc;
    // TRUE adds a reference for the client, which it must release itself.
    LPDISPATCH client = doc->GetIDispatch(TRUE);
    ASSERT_NE(client, nullptr);
    // Closing gives up the document's own hold on itself, but the client's reference keeps the
    // object and its application lock alive.
    doc->OnCloseDocument();
    EXPECT_EQ(CTextServerDoc::alive, 1);
    EXPECT_FALSE(AfxOleCanExitApp());
    // The last reference goes here and the document deletes itself, so neither doc nor client may
    // be used afterwards.
    client->Release();
    EXPECT_EQ(CTextServerDoc::alive, 0);
    EXPECT_TRUE(AfxOleCanExitApp());

    auto* alone = new CTextServerDoc;
    // With no client holding it, closing deletes the document at once. A delete here would be a
    // second one.
    alone->OnCloseDocument();
    EXPECT_EQ(CTextServerDoc::alive, 0);
}

}  // namespace
