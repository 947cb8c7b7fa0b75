// SHBrowseForFolder and the item ID lists: the folder chosen, the callback
// and its messages, validation, and SHGetPathFromIDList.
#include "CommonDialogTestSupport.h"

#include <platform/comdlg/browse_folder.h>

#include <cstring>

namespace comdlg_test {
namespace {

using platform::testing::PushBrowseFolderAnswer;

// Runs SHBrowseForFolderA against scripted answers and checks the item ID list it returns, the
// messages its callback gets and the display name. A test makes folders in the fixture's temporary
// directory, fills a BROWSEINFOA with Bi, pushes the answers and only then opens the browser,
// since the call does not return until the dialog ends. Callbacks reach their log through
// bi.lParam. PathOf turns the returned list into a path and frees it, while lists made for
// pidlRoot are freed by the test after the last call that uses them.
class BrowseFolderTest : public CommonDialogTest {
protected:
    // The display name buffer is a fixture member, so the pointer stays valid when bi is returned
    // by value. Fields not set here are zero: no root, no callback.
    BROWSEINFOA Bi(UINT flags) {
        BROWSEINFOA bi{};
        bi.pszDisplayName = display_;
        bi.lpszTitle = "Choose the folder for your letters";
        bi.ulFlags = flags;
        return bi;
    }
    static std::string PathOf(PIDLIST_ABSOLUTE list) {
        char path[MAX_PATH] = {};
        std::string out = SHGetPathFromIDListA(list, path) ? path : "<none>";
        ILFree(list);
        return out;
    }
    char display_[MAX_PATH] = {};
};

TEST(ItemIdListTest, PathsRoundTrip) {
    const char* cases[] = {"/", "/tmp", "/home/someone/Documents/Letters 2024"};
    for (const char* path : cases) {
        PIDLIST_ABSOLUTE list = ILCreateFromPathA(path);
        ASSERT_NE(list, nullptr) << path;
        char back[MAX_PATH] = {};
        EXPECT_TRUE(SHGetPathFromIDListA(list, back)) << path;
        EXPECT_STREQ(back, path);
        ILFree(list);
    }
    // Backslashes are accepted as separators and a trailing one adds no item; the path comes back
    // with forward slashes.
    PIDLIST_ABSOLUTE list = ILCreateFromPathA("\\tmp\\x\\");
    char back[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListA(list, back));
    EXPECT_STREQ(back, "/tmp/x");
    // An item is a two-byte size and its name, and a two-byte zero ends the list: 2 + 5 for "tmp"
    // + 3 for "x" = 10 bytes.
    EXPECT_EQ(ILGetSize(list), 2u + (2 + 3) + (2 + 1));
    ILFree(list);
    EXPECT_EQ(ILCreateFromPathA("relative/path"), nullptr);
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, back));
    // A damaged list (an item of size 1) is refused, not read past.
    const BYTE damaged[] = {1, 0, 'x', 0, 0};
    EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(damaged), back));
}

TEST_F(BrowseFolderTest, ChosenFolderAndDisplayName) {
    MakeFolder("Letters/2024");
    BROWSEINFOA bi = Bi(BIF_RETURNONLYFSDIRS);
    PIDLIST_ABSOLUTE root = ILCreateFromPathA(Dir().c_str());
    bi.pidlRoot = root;
    // A relative answer is resolved in the folder the browser starts in, here the root.
    PushBrowseFolderAnswer("Letters");
    EXPECT_EQ(PathOf(SHBrowseForFolderA(&bi)), Path("Letters"));
    EXPECT_STREQ(display_, "Letters");
    auto records = platform::testing::RecordedCommonDialogs();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].initialFolder, Dir());
    // Above the root nothing can be chosen: the browser is cancelled.
    PushBrowseFolderAnswer("/");
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    ILFree(root);
}

// A null result has several causes. With no answer queued it is an ordinary cancel; for a null
// structure or an unsupported flag the last error tells the reason.
TEST_F(BrowseFolderTest, NoAnswerCancels) {
    BROWSEINFOA bi = Bi(0);
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    EXPECT_EQ(SHBrowseForFolderA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    bi.ulFlags = BIF_BROWSEFORPRINTER;
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
}

// The callback: BFFM_INITIALIZED first (where it sets the selection and
// the status text), then BFFM_SELCHANGED for each selection.
struct BrowseLog {
    std::vector<UINT> messages;
    std::vector<std::string> selections;
    // Path to select when the browser reports it is ready; empty leaves the starting selection
    // alone.
    std::string select;
    std::string validated;
    // What the callback returns for a failed validation: 0 lets the browser close, 1 keeps it
    // open.
    int validateAnswer = 0;
};

// Data is the lParam of the BROWSEINFOA, so a test using this callback must point it at a live
// BrowseLog. The message is logged before anything is sent back, which keeps BFFM_INITIALIZED
// ahead of the selection change that its own SendMessage causes.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data) {
    auto* log = reinterpret_cast<BrowseLog*>(data);
    log->messages.push_back(msg);
    if (msg == BFFM_INITIALIZED) {
        SendMessageA(hwnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>("Pick one"));
        // The TRUE in wParam says that lParam is a path string and not an item ID list.
        if (!log->select.empty()) SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(log->select.c_str()));
    }
    if (msg == BFFM_SELCHANGED) {
        char path[MAX_PATH] = {};
        SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path);
        log->selections.push_back(path);
    }
    if (msg == BFFM_VALIDATEFAILEDA) {
        log->validated = reinterpret_cast<LPCSTR>(lParam);
        return log->validateAnswer;
    }
    return 0;
}

TEST_F(BrowseFolderTest, CallbackOrder) {
    MakeFolder("a");
    MakeFolder("b");
    BrowseLog log;
    log.select = Path("a");
    BROWSEINFOA bi = Bi(BIF_STATUSTEXT);
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(&log);
    // No root is given, and the second run expects Dir() as its first selection, so the current
    // directory is moved there. TearDown moves it back.
    ASSERT_TRUE(SetCurrentDirectoryA(Dir().c_str()));
    PushBrowseFolderAnswer(Path("b"));
    EXPECT_EQ(PathOf(SHBrowseForFolderA(&bi)), Path("b"));
    // INITIALIZED, the selection it set there, then the answer's.
    const std::vector<UINT> expected = {BFFM_INITIALIZED, BFFM_SELCHANGED, BFFM_SELCHANGED};
    EXPECT_EQ(log.messages, expected);
    const std::vector<std::string> selections = {Path("a"), Path("b")};
    EXPECT_EQ(log.selections, selections);
    // Without a selection made there, the start is reported after INITIALIZED.
    BrowseLog plain;
    // Same bi, new log: only the select path differs, so the message order must match while the
    // first selection changes from "a" to the start folder.
    bi.lParam = reinterpret_cast<LPARAM>(&plain);
    PushBrowseFolderAnswer(Path("b"));
    EXPECT_EQ(PathOf(SHBrowseForFolderA(&bi)), Path("b"));
    EXPECT_EQ(plain.messages, expected);
    EXPECT_EQ(plain.selections, (std::vector<std::string>{Dir(), Path("b")}));
}

TEST_F(BrowseFolderTest, EditBoxValidation) {
    MakeFolder("real");
    struct Case {
        const char* typed;
        UINT flags;
        int validateAnswer;
        const char* result;  // nullptr: no folder
        bool validated;
    };
    const Case cases[] = {
        {"real", BIF_EDITBOX, 0, "real", false},
        {"missing", BIF_EDITBOX | BIF_VALIDATE, 0, nullptr, true},   // the callback lets it close: no folder
        {"missing", BIF_EDITBOX, 0, "", false},                     // not validated: the selection
    };
    for (const Case& c : cases) {
        // Drops answers and records left by the previous row, so a row sees just its own.
        Clear();
        BrowseLog log;
        log.validateAnswer = c.validateAnswer;
        BROWSEINFOA bi = Bi(c.flags);
        bi.lpfn = BrowseCallback;
        bi.lParam = reinterpret_cast<LPARAM>(&log);
        PIDLIST_ABSOLUTE root = ILCreateFromPathA(Dir().c_str());
        bi.pidlRoot = root;
        PushBrowseFolderAnswer(c.typed);
        PIDLIST_ABSOLUTE got = SHBrowseForFolderA(&bi);
        if (c.result == nullptr) {
            EXPECT_EQ(got, nullptr) << c.typed;
        } else {
            // An empty result stands for the root itself: "real" expects Dir() + "/real", ""
            // expects Dir().
            EXPECT_EQ(PathOf(got), *c.result ? Path(c.result) : Dir()) << c.typed;
        }
        EXPECT_EQ(log.validated, c.validated ? c.typed : "") << c.typed;
        ILFree(root);
    }
    // The callback keeps the browser open: the next answer is taken.
    BrowseLog log;
    log.validateAnswer = 1;
    // BIF_USENEWUI includes BIF_EDITBOX, which validation of typed names depends on.
    BROWSEINFOA bi = Bi(BIF_USENEWUI | BIF_VALIDATE);
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(&log);
    PushBrowseFolderAnswer(Path("missing"));
    PushBrowseFolderAnswer(Path("real"));
    EXPECT_EQ(PathOf(SHBrowseForFolderA(&bi)), Path("real"));
    // Still the first answer: "real" exists, so it raised no second validation message.
    EXPECT_EQ(log.validated, Path("missing"));
}

// The callback disables OK for folders it does not want.
int CALLBACK OnlyLettersCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM) {
    if (msg == BFFM_SELCHANGED) {
        char path[MAX_PATH] = {};
        SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path);
        // The new state of the button travels in lParam. The whole path is searched, so the
        // temporary root, whose name lacks "Letters", disables OK as well.
        SendMessageA(hwnd, BFFM_ENABLEOK, 0, std::strstr(path, "Letters") != nullptr);
    }
    return 0;
}

TEST_F(BrowseFolderTest, EnableOkFromTheCallback) {
    MakeFolder("Letters");
    MakeFolder("Other");
    BROWSEINFOA bi = Bi(0);
    bi.lpfn = OnlyLettersCallback;
    PIDLIST_ABSOLUTE root = ILCreateFromPathA(Dir().c_str());
    bi.pidlRoot = root;
    PushBrowseFolderAnswer("Other");    // OK is disabled there: not taken
    PushBrowseFolderAnswer("Letters");
    EXPECT_EQ(PathOf(SHBrowseForFolderA(&bi)), Path("Letters"));
    // With no further answer behind the refused one, the browser ends as cancelled.
    PushBrowseFolderAnswer("Other");
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    ILFree(root);
}

TEST_F(BrowseFolderTest, PictureOfTheBrowser) {
    MakeFolder("Applications");
    MakeFolder("Letters");
    TakePictures("browse");
    BROWSEINFOA bi = Bi(BIF_USENEWUI | BIF_STATUSTEXT);
    PIDLIST_ABSOLUTE root = ILCreateFromPathA(Dir().c_str());
    bi.pidlRoot = root;
    PushBrowseFolderAnswer("Letters");
    EXPECT_EQ(PathOf(SHBrowseForFolderA(&bi)), Path("Letters"));
    ILFree(root);
    // One dialog ran, so the observer set by TakePictures must have saved exactly one picture.
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_TRUE(IsPicture(pictures_[0], 300, 250));
}

}  // namespace
}  // namespace comdlg_test
