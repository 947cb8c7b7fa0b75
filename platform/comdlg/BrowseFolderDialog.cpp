// SHBrowseForFolder: the folder browser as the classic directory list: the
// selected folder's ancestors from the root down, then its sub-folders,
// each opened by a double click; with BIF_EDITBOX (or the new dialog style)
// an edit with the selected path, and with BIF_VALIDATE a typed path that
// is no folder goes to the callback as BFFM_VALIDATEFAILED.
//
// Without pidlRoot the browser shows the whole file system and starts at
// the current directory; with it, nothing above the root.  The layer's
// folders are all file system folders, so BIF_RETURNONLYFSDIRS and
// BIF_RETURNFSANCESTORS accept every folder; computers and printers are no
// folders here, and BIF_BROWSEFORCOMPUTER / BIF_BROWSEFORPRINTER fail with
// ERROR_NOT_SUPPORTED.
#include "DialogHost.h"
#include "FilePaths.h"
#include "ItemIdList.h"

#include <platform/text.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace platform::comdlg {
namespace {

// Shows a list box of folders and returns the chosen one as an ID list. SHBrowseForFolderA checks
// the caller's structure, settles the root and the starting folder, lays out the dialog with Build
// and Height and runs it. Inside, selection_ is the current folder, and Fill turns it into
// entries_ and the list rows. Clicks, the callback's messages and new folders change the
// selection, and NotifySelection tells the callback. Accept settles chosen_, which is read after
// the dialog has closed.
constexpr int kTitle = stc1;
constexpr int kStatus = stc1 + 1;
constexpr int kFolders = lst1;
constexpr int kPathEdit = edt1;
constexpr int kPathLabel = stc1 + 2;
constexpr int kNewFolder = 0x3746;

// One row of the list box. The row shows only an indented last name, so the full path is kept
// here; depth counts the levels below the first row.
struct ListEntry {
    std::string path;
    int depth = 0;
};

class BrowseFolderDialog : public DialogHost {
public:
    // The caller's structure is kept as a pointer and read until the dialog ends, so it has to
    // outlive this object.
    BrowseFolderDialog(LPBROWSEINFOA bi, std::string root, std::string start)
        : DialogHost(CommonDialogKind::BrowseFolder, bi->hwndOwner), bi_(bi), root_(std::move(root)),
          selection_(std::move(start)) {
        hasEdit_ = (bi->ulFlags & (BIF_EDITBOX | BIF_NEWDIALOGSTYLE)) != 0;
    }

    // Lays the controls out from top to bottom, with y moving down past each optional one. Height
    // adds up the same parts, so a change to a row here needs the same change there.
    void Build(DialogBuilder& b) const {
        const bool status = (bi_->ulFlags & BIF_STATUSTEXT) != 0;
        // SS_NOPREFIX shows an ampersand in the caller's title as it is, instead of underlining
        // the next letter.
        b.Label(bi_->lpszTitle != nullptr ? bi_->lpszTitle : "", kTitle, 7, 6, 198, 20, SS_LEFT | SS_NOPREFIX);
        short y = 28;
        if (status) {
            b.Label("", kStatus, 7, y, 198, 8, SS_LEFT | SS_NOPREFIX);
            y = static_cast<short>(y + 11);
        }
        b.Add(ControlClass::ListBox, "", kFolders,
              LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, 7, y, 198, 110);
        y = static_cast<short>(y + 114);
        if (hasEdit_) {
            b.Label("F&older:", kPathLabel, 7, static_cast<short>(y + 2), 28, 8);
            b.EditBox(kPathEdit, 37, y, 168, 12);
            y = static_cast<short>(y + 16);
        }
        if ((bi_->ulFlags & BIF_NEWDIALOGSTYLE) && !(bi_->ulFlags & BIF_NONEWFOLDERBUTTON))
            b.PushButton("&Make New Folder", kNewFolder, 7, y, 70, 14);
        b.PushButton("OK", IDOK, 101, y, 50, 14, true);
        b.PushButton("Cancel", IDCANCEL, 155, y, 50, 14);
    }

    short Height() const {
        // The list starts at 28 and takes 114 with its gap, then come 14 for the buttons and 7 of
        // margin: 163. A status line makes it 174, and an edit as well 190.
        short h = 28 + 114 + 14 + 7;
        if (bi_->ulFlags & BIF_STATUSTEXT) h = static_cast<short>(h + 11);
        if (hasEdit_) h = static_cast<short>(h + 16);
        return h;
    }

    const std::string& Chosen() const { return chosen_; }

protected:
    void OnInit() override {
        // The list is filled before the callback hears of the dialog, so a selection it sets in
        // answer works on a complete list.
        Fill();
        // The start is reported after BFFM_INITIALIZED unless the callback
        // chose another selection there (which it has been told of).
        reported_ = false;
        Callback(BFFM_INITIALIZED, 0);
        // A callback that set another folder went through Select and NotifySelection, which set
        // reported_. One that set the same folder changed nothing, so the report is still due
        // here.
        if (!reported_) NotifySelection();
    }

    bool OnCommand(int id, int code, HWND) override {
        if (id == kFolders) {
            LRESULT sel = SendDlgItemMessageA(dlg_, kFolders, LB_GETCURSEL, 0, 0);
            // Without a selected row LB_GETCURSEL answers a negative value. The command still
            // counts as handled.
            if (sel < 0 || static_cast<size_t>(sel) >= entries_.size()) return true;
            const std::string& path = entries_[static_cast<size_t>(sel)].path;
            // A single click only records the folder and leaves the rows alone, so the second
            // click of a double click meets the same row. By then selection_ already holds the
            // path, so Select refills the list without a second report.
            if (code == LBN_SELCHANGE && path != selection_) {
                selection_ = path;
                if (hasEdit_) SetItemText(kPathEdit, selection_);
                NotifySelection();
            } else if (code == LBN_DBLCLK) {
                // path refers into entries_, which Fill clears; Select makes its own copy first,
                // and path must not be used after this call.
                Select(path);
            }
            return true;
        }
        if (id == kNewFolder && code == BN_CLICKED) {
            MakeNewFolder();
            return true;
        }
        return false;
    }

    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        switch (msg) {
        case BFFM_SETSELECTIONA:
        case BFFM_SETEXPANDED: {
            std::optional<std::string> path;
            if (wParam != 0 && lParam != 0)
                path = ResolvePath(CurrentFolder(), reinterpret_cast<LPCSTR>(lParam));
            else if (lParam != 0)
                path = PathOfIdList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
            // FALSE when no path came out of lParam, and also when Select refuses one that is no
            // folder or lies outside the root; the selection then stays as it was.
            result = path && Select(*path) ? TRUE : FALSE;
            return true;
        }
        case BFFM_SETSTATUSTEXTA:
            // The status label exists only with BIF_STATUSTEXT; without it the message is taken
            // and does nothing.
            if (Item(kStatus) != nullptr) SetItemText(kStatus, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
            result = TRUE;
            return true;
        case BFFM_ENABLEOK:
            EnableWindow(Item(IDOK), lParam != 0);
            result = TRUE;
            return true;
        case BFFM_SETOKTEXT:
            if (lParam != 0) {
                // The text comes as UTF-16 whatever the width of the platform's wchar_t, so it is
                // read in 16-bit units, 256 at most, and converted for the button.
                const char16_t* wide = reinterpret_cast<const char16_t*>(lParam);
                size_t n = 0;
                while (n < 256 && wide[n] != 0) ++n;
                SetItemText(IDOK, Utf16ToAnsi(std::u16string_view(wide, n)));
            }
            result = TRUE;
            return true;
        default:
            return false;
        }
    }

    // Returning true lets the dialog close with OK, false keeps it from doing so. Typed text takes
    // precedence over the list if it names a folder within the root; without BIF_VALIDATE any
    // other text is dropped and the selection is returned.
    bool Accept() override {
        std::string chosen = selection_;
        if (hasEdit_) {
            std::string typed = ItemText(kPathEdit);
            size_t a = typed.find_first_not_of(' ');
            // Trims spaces at both ends: in "  a b " the first other character is at 2 and the
            // last at 4, so 4 - 2 + 1 = 3 characters remain. Text of spaces alone becomes empty
            // and counts as nothing typed.
            typed = a == std::string::npos ? "" : typed.substr(a, typed.find_last_not_of(' ') - a + 1);
            if (!typed.empty() && NormalPath(typed) != selection_) {
                // The selected folder is the base for a relative path, so a sub-folder can be
                // typed by its name alone.
                std::string full = ResolvePath(selection_, typed);
                if (IsFolder(full) && Within(full)) {
                    chosen = full;
                } else if (bi_->ulFlags & BIF_VALIDATE) {
                    // The callback decides: 0 closes the browser with no folder.
                    if (Callback(BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(typed.c_str())) != 0) return false;
                    chosen_.clear();
                    // IDABORT is not IDOK, so SHBrowseForFolderA returns no folder. Without a
                    // callback it ends here too, as Callback then answers 0.
                    End(IDABORT);
                    return false;
                }
            }
        }
        chosen_ = chosen;
        return true;
    }

    bool EnterScriptedAnswer() override {
        std::optional<Scripted<std::string>> next = PopBrowseFolderAnswer();
        if (!next || next->cancel) return false;
        if (hasEdit_) {
            // The answer is only typed in; whether it is a folder within the root is settled by
            // Accept, as for a user's text.
            SetItemText(kPathEdit, next->answer);
            return true;
        }
        // Chosen in the list: a relative path is found from the root down.
        return Select(ResolvePath(root_, next->answer));
    }

private:
    bool Within(const std::string& path) const {
        if (root_ == "/") return true;
        // The slash keeps out neighbours that share a beginning: with the root /data, /data/x is
        // within and /database is not. The root "/" is handled above because adding a slash would
        // give "//".
        return path == root_ || path.rfind(root_ + "/", 0) == 0;
    }

    int Callback(UINT msg, LPARAM lParam) const {
        if (bi_->lpfn == nullptr) return 0;
        return bi_->lpfn(dlg_, msg, lParam, bi_->lParam);
    }

    void NotifySelection() {
        // Set before the callback runs and even if there is none, since OnInit asks whether a
        // report was made.
        reported_ = true;
        if (bi_->lpfn == nullptr) return;
        PIDLIST_ABSOLUTE list = IdListOfPath(selection_);
        Callback(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
        // The list is freed as soon as the callback returns, so a callback that wants to keep it
        // has to copy it.
        ILFree(list);
    }

    // Makes a folder the selection and opens it in the list. A refused path changes nothing, and
    // the callback is told only when the folder differs from the one before, after the list has
    // been refilled.
    bool Select(const std::string& path) {
        // A copy, because the argument may be a path inside entries_, which Fill empties.
        std::string p = NormalPath(path);
        if (!IsFolder(p) || !Within(p)) return false;
        const bool changed = p != selection_;
        selection_ = p;
        Fill();
        if (changed) NotifySelection();
        return true;
    }

    // The ancestors of the selection from the root, the selection, and its
    // sub-folders, indented by depth.
    void Fill() {
        entries_.clear();
        std::vector<std::string> chain;
        // Climbs from the selection to the root, putting each parent in front. With the root "/"
        // and the selection /a/b this gives "/", "/a" and "/a/b" at depths 0, 1 and 2, and the
        // sub-folders get depth 3. The test for "/" ends the climb in any case.
        for (std::string p = selection_;; p = ParentFolder(p)) {
            chain.insert(chain.begin(), p);
            if (p == root_ || p == "/") break;
        }
        for (size_t i = 0; i < chain.size(); ++i) entries_.push_back(ListEntry{chain[i], static_cast<int>(i)});
        const int childDepth = static_cast<int>(chain.size());
        std::vector<std::string> children;
        WIN32_FIND_DATAA data{};
        HANDLE find = FindFirstFileA((selection_ == "/" ? std::string("/*") : selection_ + "/*").c_str(), &data);
        // A folder that cannot be read just shows no sub-folders.
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                // Names that begin with a dot are left out. In a do loop, continue goes on to the
                // condition, so FindNextFileA still moves to the next entry.
                if (name == "." || name == ".." || name[0] == '.') continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) children.push_back(name);
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        std::sort(children.begin(), children.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        for (const std::string& c : children)
            entries_.push_back(ListEntry{selection_ == "/" ? "/" + c : selection_ + "/" + c, childDepth});
        HWND list = Item(kFolders);
        // Drawing is off while the rows are replaced, so the list is painted once and not for each
        // row.
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const ListEntry& e : entries_) {
            // Three spaces for each level: a folder at depth 2 is indented by six.
            std::string shown = std::string(static_cast<size_t>(e.depth) * 3, ' ') +
                                (e.path == "/" ? std::string("/") : LastName(e.path));
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        // The selection is the last of the chain, with its sub-folders below it. Setting the row
        // by message sends no LBN_SELCHANGE, so this does not come back through OnCommand.
        SendMessageA(list, LB_SETCURSEL, chain.size() - 1, 0);
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
        if (hasEdit_) SetItemText(kPathEdit, selection_);
    }

    void MakeNewFolder() {
        std::string base = selection_ == "/" ? "/New Folder" : selection_ + "/New Folder";
        std::string path = base;
        // Tries "New Folder", then "New Folder (2)" and so on up to "(999)". If that is taken too,
        // creating it fails and the message below is shown.
        for (int n = 2; PathExists(path) && n < 1000; ++n) path = base + " (" + std::to_string(n) + ")";
        if (!CreateDirectoryA(path.c_str(), nullptr)) {
            Message("The folder could not be made here.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        Select(path);
    }

    LPBROWSEINFOA bi_;
    std::string root_;
    std::string selection_;
    // Empty until Accept takes a folder; the caller treats an empty path as no choice.
    std::string chosen_;
    bool hasEdit_ = false;
    bool reported_ = false;
    // Entry i belongs to row i of the list box; Fill rebuilds both together.
    std::vector<ListEntry> entries_;
};

}  // namespace
}  // namespace platform::comdlg

extern "C" PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA lpbi) {
    using namespace platform::comdlg;
    if (lpbi == nullptr || (lpbi->hwndOwner != nullptr && !IsWindow(lpbi->hwndOwner))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (lpbi->ulFlags & (BIF_BROWSEFORCOMPUTER | BIF_BROWSEFORPRINTER)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    std::string root = "/";
    if (lpbi->pidlRoot != nullptr) {
        // An ID list that gives no path, or one that is no folder, ends the call here, so the
        // dialog never starts with an unusable root.
        std::optional<std::string> r = PathOfIdList(lpbi->pidlRoot);
        if (!r || !IsFolder(*r)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        root = *r;
    }
    // With a given root the browser starts at that root and not at the current directory, which
    // may lie outside it.
    std::string start = lpbi->pidlRoot != nullptr ? root : CurrentFolder();
    BrowseFolderDialog dialog(lpbi, root, start);
    DialogBuilder builder("Browse for Folder", 212, dialog.Height());
    dialog.Build(builder);
    platform::testing::CommonDialogRecord record;
    record.kind = CommonDialogKind::BrowseFolder;
    record.title = "Browse for Folder";
    record.initialFolder = start;
    record.flags = lpbi->ulFlags;
    // Any end other than OK returns before the caller's display name and image index are written.
    if (dialog.Run(builder, record) != IDOK || dialog.Chosen().empty()) return nullptr;
    const std::string& chosen = dialog.Chosen();
    if (lpbi->pszDisplayName != nullptr) {
        std::string name = chosen == "/" ? "/" : LastName(chosen);
        // The caller's buffer is taken to hold MAX_PATH characters, so a longer name is cut to
        // leave room for the terminator.
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::memcpy(lpbi->pszDisplayName, name.data(), n);
        lpbi->pszDisplayName[n] = '\0';
    }
    lpbi->iImage = 0;
    // The returned list belongs to the caller, who has to free it.
    return IdListOfPath(chosen);
}
