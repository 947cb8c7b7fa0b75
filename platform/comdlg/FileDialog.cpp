// GetOpenFileName and GetSaveFileName: the file dialog with its folder
// combo and Up button, the list of the folder's sub-folders and of its
// files that the chosen filter's patterns match, the file name edit and
// the file type combo.
//
// OFN_EXPLORER's hook (and template) is a child dialog of the file dialog
// placed under its standard controls; the hook gets WM_INITDIALOG with the
// OPENFILENAMEA and the CDN_ notifications, and sends CDM_ messages to its
// parent.  A hook without OFN_EXPLORER sees each message of the dialog
// first, and FILEOKSTRING before the dialog closes.  A template without
// OFN_EXPLORER (which would replace the whole dialog) is refused with
// CDERR_NOTEMPLATE: the dialog keeps its own layout.  Unless
// OFN_SHAREAWARE, a chosen file that another handle holds without sharing
// reads goes to the hook as a sharing violation (CDN_SHAREVIOLATION or
// SHAREVISTRING) before it is taken.
#include "DialogHost.h"
#include "FileFilter.h"
#include "FilePaths.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace platform::comdlg {
namespace {

// Runs a file dialog on the caller's OPENFILENAMEA and writes the chosen path, offsets and flags
// back into it. RunFileDialog checks the structure, then builds a FileDialog on the stack, which
// picks the start folder and name, lays out the controls and runs. Events change folder_ and
// patterns_; FillFolder and FillList rebuild the combo and list from these. OK goes through
// Accept, which navigates, or resolves a file, validates it, stores it and asks the hook last.
// Failures before or after the run are reported through SetExtendedError, and GetFileTitleA stands
// apart as a plain string function.
constexpr int kLookInLabel = stc1 + 3;
constexpr int kUpButton = 0x0600;
constexpr int kNameLabel = stc3;
constexpr int kTypeLabel = stc2;
// Window property on the hook's child dialog that holds the FileDialog pointer, so HookThunk, a
// static function, can find its object.
constexpr char kHostProp[] = "cvdesk.comdlg.filedialog";
// The result of a dialog that closes because lpstrFile is too small.
constexpr INT_PTR kBufferTooSmall = 0x7FF0;

// One row of the list. The list box index is used directly as the index into entries_, so the two
// must be rebuilt together and kept in the same order.
struct Entry {
    std::string name;
    bool folder = false;
};

// Orders names without regard to case for std::sort. Names that differ only in case compare as
// equal: neither is less than the other, which keeps the ordering valid. The casts to unsigned
// char matter because tolower is undefined for negative char values, which bytes above 127 give
// where char is signed.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The names a multiple selection typed: each in double quotes; text
// without quotes is one name.
std::vector<std::string> TypedNames(const std::string& text) {
    std::vector<std::string> names;
    if (text.find('"') == std::string::npos) {
        names.push_back(text);
        return names;
    }
    size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string::npos) {
        // Walks the quotes in pairs: "a.txt" "b.txt" gives two names, and whatever stands between
        // the pairs is skipped. An empty pair adds nothing and a quote without a partner ends the
        // scan, so the result can be empty; Accept checks for that.
        size_t end = text.find('"', pos + 1);
        if (end == std::string::npos) break;
        if (end > pos + 1) names.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return names;
}

// Strips spaces and tabs at both ends. Text made of nothing else gives an empty string, which
// Accept treats like an empty edit.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Holds the state of one dialog run. It keeps the caller's ofn pointer and reads Flags and the
// hook through it during the run, so the structure must outlive the object and changes a hook
// makes to it take effect.
class FileDialog : public DialogHost {
public:
    FileDialog(LPOPENFILENAMEA ofn, bool save)
        : DialogHost(save ? CommonDialogKind::Save : CommonDialogKind::Open, ofn->hwndOwner), ofn_(ofn), save_(save) {
        explorer_ = (ofn->Flags & OFN_EXPLORER) != 0;
        multi_ = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
        filters_ = ParseFilter(ofn->lpstrFilter);
        if (ofn->lpstrCustomFilter != nullptr && ofn->nMaxCustFilter > 0) {
            // The buffer is both input and output: it may supply the first entry of the type
            // combo, and StoreCustomPattern may write a typed pattern back to it. hasCustomSlot_
            // is set even when the buffer holds no filter yet, so that a pattern can still be
            // returned.
            std::vector<FilterPair> custom = ParseFilter(ofn->lpstrCustomFilter, ofn->nMaxCustFilter);
            hasCustomSlot_ = true;
            if (!custom.empty()) customPair_ = custom[0];
            else if (ofn->lpstrCustomFilter[0] == '\0') {
                // An empty name followed by a pattern.
                size_t len = strnlen(ofn->lpstrCustomFilter + 1, ofn->nMaxCustFilter - 1);
                // The pattern begins at byte 1 and must have its NUL inside the buffer. For an
                // empty name followed by *.c, len is 3, so nMaxCustFilter must be at least 5; a
                // pattern that runs to the end of the buffer is ignored.
                if (len > 0 && len + 1 < ofn->nMaxCustFilter) customPair_.patterns.assign(ofn->lpstrCustomFilter + 1, len);
            }
        }
        // Without OFN_EXPLORER the hook is attached to the dialog itself. With it the hook is
        // called through HookThunk for the child dialog instead, so it must not be attached here
        // as well.
        if (ofn->Flags & OFN_ENABLEHOOK && !explorer_) SetHook(ofn->lpfnHook, reinterpret_cast<LPARAM>(ofn));
        ChooseStart();
    }

    testing::CommonDialogRecord Record() const {
        testing::CommonDialogRecord r;
        r.kind = kind_;
        r.title = Title();
        r.initialFolder = folder_;
        // Joins names and patterns with bars, so two filters read like Text|*.txt|All|*. The
        // custom filter is not part of the record.
        for (const FilterPair& f : filters_) {
            if (!r.filter.empty()) r.filter += '|';
            r.filter += f.name + "|" + f.patterns;
        }
        r.flags = ofn_->Flags;
        return r;
    }

    std::string Title() const {
        if (ofn_->lpstrTitle != nullptr) return ofn_->lpstrTitle;
        return save_ ? "Save As" : "Open";
    }

    // Lays out the controls in dialog units. RunFileDialog picks the dialog height to match the
    // lowest row used here, so a control moved or added below needs a change there too.
    void Build(DialogBuilder& b) const {
        b.Label("Look &in:", kLookInLabel, 7, 9, 40, 8);
        b.Add(ControlClass::ComboBox, "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 7, 170, 120);
        b.PushButton("&Up", kUpButton, 226, 6, 47, 14);
        // LBS_SORT is left out on purpose of the index rule: FillList sorts entries_ itself with
        // folders first, and a list box that sorted again would break the match between rows and
        // entries_. With multi_ the extended selection style is what makes LB_GETSELITEMS usable.
        DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                          (multi_ ? LBS_EXTENDEDSEL : 0);
        b.Add(ControlClass::ListBox, "", lst1, listStyle, 7, 26, 266, 100);
        b.Label("File &name:", kNameLabel, 7, 134, 50, 8);
        b.EditBox(edt1, 60, 132, 150, 12);
        b.PushButton(save_ ? "&Save" : "&Open", IDOK, 220, 131, 53, 14, true);
        b.Label("Files of &type:", kTypeLabel, 7, 152, 50, 8);
        b.Add(ControlClass::ComboBox, "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 150, 150, 100);
        b.PushButton("Cancel", IDCANCEL, 220, 149, 53, 14);
        if (!(ofn_->Flags & OFN_HIDEREADONLY)) b.CheckBox("Open as &read-only", chx1, 60, 168, 150, 10);
        if (ofn_->Flags & OFN_SHOWHELP) b.PushButton("&Help", pshHelp, 220, 167, 53, 14);
    }

    // Turns the dialog's end code into the API's return value. Cancel gives FALSE and leaves the
    // extended error untouched, which is how a caller tells it from a buffer that was too small.
    INT_PTR Finish(INT_PTR result) {
        if (result == kBufferTooSmall) {
            SetExtendedError(FNERR_BUFFERTOOSMALL);
            return FALSE;
        }
        if (result != IDOK) return FALSE;
        // Moving the process to the dialog's folder is the default; a program that relies on
        // relative paths has to pass OFN_NOCHANGEDIR.
        if (!(ofn_->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryA(folder_.c_str());
        return TRUE;
    }

    // Dialog procedure of the child that carries the hook or template. WM_INITDIALOG brings the
    // FileDialog as its parameter; it is saved as a window property and replaced by the
    // OPENFILENAMEA that the hook expects. Messages that arrive before that find no property and
    // get FALSE, as do all messages when a template is used without a hook.
    static INT_PTR CALLBACK HookThunk(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
        FileDialog* self = nullptr;
        if (msg == WM_INITDIALOG) {
            self = reinterpret_cast<FileDialog*>(lParam);
            SetPropA(child, kHostProp, self);
            lParam = reinterpret_cast<LPARAM>(self->ofn_);
        } else {
            self = static_cast<FileDialog*>(GetPropA(child, kHostProp));
        }
        // The property is removed on the window's last message, but self was read before, so the
        // hook still receives WM_NCDESTROY.
        if (msg == WM_NCDESTROY) RemovePropA(child, kHostProp);
        if (self == nullptr || !(self->ofn_->Flags & OFN_ENABLEHOOK) || self->ofn_->lpfnHook == nullptr) return FALSE;
        return static_cast<INT_PTR>(self->ofn_->lpfnHook(child, msg, wParam, lParam));
    }

protected:
    // Fills the controls in a fixed order: the type combo first, because ApplyFilterSelection
    // reads its selection, then the patterns, then the folder list that uses them. The child comes
    // last, so the first FillFolder runs before there is anything to notify.
    void OnInit() override {
        SetWindowTextA(dlg_, Title().c_str());
        int index = 0;
        if (!customPair_.patterns.empty()) {
            SendDlgItemMessageA(dlg_, cmb1, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(customPair_.name.empty() ? customPair_.patterns.c_str()
                                                                                 : customPair_.name.c_str()));
            // The custom filter takes row 0 and moves the filters_ rows down by one. Code that
            // converts between a combo row and a filters_ index has to apply this offset.
            customOffset_ = 1;
        }
        for (const FilterPair& f : filters_)
            SendDlgItemMessageA(dlg_, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
        // nFilterIndex counts the lpstrFilter pairs from 1, and 0 means the custom filter. With a
        // custom entry present, 2 becomes row 2 - 1 + 1 = 2, the second pair. A value out of
        // range, or 0 without a custom entry, falls back to the first pair.
        if (ofn_->nFilterIndex == 0 && customOffset_ == 1)
            index = 0;
        else if (ofn_->nFilterIndex >= 1 && ofn_->nFilterIndex <= filters_.size())
            index = static_cast<int>(ofn_->nFilterIndex) - 1 + customOffset_;
        else
            index = customOffset_ == 1 && filters_.empty() ? 0 : customOffset_;
        SendDlgItemMessageA(dlg_, cmb1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ApplyFilterSelection();
        // Wildcards given in lpstrFile replace the filter's patterns. This has to follow
        // ApplyFilterSelection, which would overwrite them.
        if (!patternOverride_.empty()) patterns_ = SplitPatterns(patternOverride_);
        SetItemText(edt1, initialName_);
        SetChecked(chx1, (ofn_->Flags & OFN_READONLY) != 0);
        FillFolder();
        CreateExplorerChild();
        if (child_ != nullptr) {
            // Sent only once child_ is set and the controls are filled, so the hook can query the
            // name and folder from within these notifications.
            Notify(CDN_INITDONE);
            Notify(CDN_FOLDERCHANGE);
        }
        SetFocus(Item(edt1));
    }

    bool OnCommand(int id, int code, HWND) override {
        switch (id) {
        case kUpButton:
            // At the root FillFolder disables this button, so there is a parent to go to when it
            // is clicked.
            if (code == BN_CLICKED) ChangeFolder(ParentFolder(folder_));
            return true;
        case cmb2:
            if (code == CBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessageA(dlg_, cmb2, CB_GETCURSEL, 0, 0);
                if (sel >= 0 && static_cast<size_t>(sel) < ancestors_.size())
                    ChangeFolder(ancestors_[static_cast<size_t>(sel)]);
            }
            return true;
        case cmb1:
            if (code == CBN_SELCHANGE) {
                // Choosing a type drops a typed or given pattern. The list is refilled before the
                // hook hears of the change, so it sees the new state.
                patternOverride_.clear();
                ApplyFilterSelection();
                FillList();
                if (child_ != nullptr) Notify(CDN_TYPECHANGE);
            }
            return true;
        case lst1:
            if (code == LBN_SELCHANGE) ListSelectionChanged();
            if (code == LBN_DBLCLK) ListDoubleClicked();
            return true;
        case pshHelp:
            if (code == BN_CLICKED) ShowHelp();
            return true;
        default:
            return false;
        }
    }

    // Answers the CDM_ messages, for OFN_EXPLORER dialogs alone; other messages return false and
    // go on to the normal handling. As this runs inside a dialog procedure, the answer is also
    // stored in DWLP_MSGRESULT, since that is where SendMessage takes a dialog's result from. An
    // unknown message in the CDM_ range answers -1.
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
        if (msg < CDM_FIRST || msg > CDM_LAST || !explorer_) return false;
        std::string answer;
        switch (msg) {
        case CDM_GETSPEC: answer = ItemText(edt1); break;
        // The path is built from the edit's text as it stands, without a default extension and
        // without a check that the file exists.
        case CDM_GETFILEPATH: answer = WithSeparator(ResolvePath(folder_, Trim(ItemText(edt1))), separator_); break;
        case CDM_GETFOLDERPATH: answer = WithSeparator(folder_, separator_); break;
        case CDM_SETCONTROLTEXT:
            SetDlgItemTextA(dlg_, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
            result = TRUE;
            SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, result);
            return true;
        case CDM_HIDECONTROL:
            if (HWND c = Item(static_cast<int>(wParam))) ShowWindow(c, SW_HIDE);
            result = TRUE;
            SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, result);
            return true;
        case CDM_SETDEFEXT:
            // The text is copied, so the sender's buffer need not live on. A null pointer becomes
            // an empty string, which still counts as an override and hides lpstrDefExt.
            defExtOverride_ = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            hasDefExtOverride_ = true;
            result = TRUE;
            SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, result);
            return true;
        default:
            result = -1;
            SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, result);
            return true;
        }
        // The GET messages: the length with its NUL, the text copied when
        // the buffer (wParam characters) holds it.
        LRESULT needed = static_cast<LRESULT>(answer.size() + 1);
        // For a.txt the answer is 6. A buffer of 6 or more gets the text with its NUL; one of 5 is
        // left untouched and 6 is still returned, so the caller can ask again with enough room.
        if (lParam != 0 && wParam >= answer.size() + 1) std::memcpy(reinterpret_cast<char*>(lParam), answer.c_str(), answer.size() + 1);
        result = needed;
        SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, needed);
        return true;
    }

    // Handles OK. False keeps the dialog open, either because the input only navigated (a folder
    // or a pattern) or because a check or the hook refused it. True means the dialog is finished,
    // which includes the case where Store has already ended it with kBufferTooSmall.
    bool Accept() override {
        std::string text = Trim(ItemText(edt1));
        if (text.empty()) {
            // OK on a folder selected in the list opens it.
            LRESULT sel = SendDlgItemMessageA(dlg_, lst1, LB_GETCARETINDEX, 0, 0);
            if (sel >= 0 && static_cast<size_t>(sel) < entries_.size() && entries_[static_cast<size_t>(sel)].folder)
                ChangeFolder(ResolvePath(folder_, entries_[static_cast<size_t>(sel)].name));
            return false;
        }
        // Without multi_ the quotes are not parsed and stay in the name, where Validate refuses
        // them unless OFN_NOVALIDATE is set.
        std::vector<std::string> names = multi_ ? TypedNames(text) : std::vector<std::string>{text};
        if (names.empty()) return false;
        if (names.size() == 1) {
            const std::string& name = names[0];
            if (HasWildcards(name)) {
                // A pattern: the list shows what it matches, and it is the
                // custom filter the program gets back.
                patternOverride_ = name;
                patterns_ = SplitPatterns(name);
                std::string folderPart = name.find_first_of("/\\") != std::string::npos ? ParentFolder(name) : "";
                if (!folderPart.empty() && folderPart != ".") {
                    patterns_ = SplitPatterns(LastName(name));
                    ChangeFolder(ResolvePath(folder_, folderPart));
                } else {
                    FillList();
                }
                StoreCustomPattern(LastName(name));
                SetItemText(edt1, "");
                return false;
            }
            std::string full = ResolvePath(folder_, name);
            // Folders are tested before any default extension is added; otherwise typing a
            // folder's name could turn it into a file name.
            if (IsFolder(full)) {
                ChangeFolder(full);
                SetItemText(edt1, "");
                return false;
            }
            return AcceptOne(full);
        }
        return AcceptMany(names);
    }

    // Plays a queued answer into the controls in place of a user. False stands for Cancel, and is
    // also the result when no answer is queued. The filter is applied before the name because the
    // default extension and the hook's notifications depend on it.
    bool EnterScriptedAnswer() override {
        std::optional<Scripted<testing::FileDialogAnswer>> next = PopFileAnswer();
        if (!next || next->cancel) return false;
        const testing::FileDialogAnswer& a = next->answer;
        if (a.filterIndex > 0) {
            // filterIndex counts from 1 like nFilterIndex, hence the -1 and the offset for the
            // custom row. CB_SETCURSEL does not raise CBN_SELCHANGE by itself, so the change is
            // announced separately for OnCommand to act on.
            SendDlgItemMessageA(dlg_, cmb1, CB_SETCURSEL, static_cast<WPARAM>(a.filterIndex - 1 + customOffset_), 0);
            NotifySelChange(cmb1, true);
        }
        SetItemText(edt1, a.name);
        if (a.readOnly && Item(chx1) != nullptr) SetChecked(chx1, true);
        return true;
    }

private:
    // Where the dialog opens and the name it shows: the folder of a path
    // in lpstrFile, else lpstrInitialDir, else the current directory.
    void ChooseStart() {
        std::string given;
        if (ofn_->lpstrFile != nullptr && ofn_->nMaxFile > 0)
            given.assign(ofn_->lpstrFile, strnlen(ofn_->lpstrFile, ofn_->nMaxFile));
        std::string initialDir = ofn_->lpstrInitialDir != nullptr ? ofn_->lpstrInitialDir : "";
        // Results use the kind of slash the program itself uses. A backslash in lpstrFile decides
        // first; lpstrInitialDir is consulted when lpstrFile has no slash of either kind. With
        // docs/a.txt and a backslash in the initial folder, the forward slash stays.
        if (given.find('\\') != std::string::npos ||
            (given.find('/') == std::string::npos && initialDir.find('\\') != std::string::npos))
            separator_ = '\\';
        folder_ = CurrentFolder();
        // A relative initial folder is taken from the current directory. One that does not exist
        // is ignored and the current directory stays.
        if (!initialDir.empty() && IsFolder(ResolvePath(folder_, initialDir))) folder_ = ResolvePath(folder_, initialDir);
        if (!given.empty()) {
            if (given.find_first_of("/\\") != std::string::npos) {
                // A path to an existing folder opens it with an empty name. Otherwise, when the
                // parent exists, the path is split: docs/a.txt opens docs and shows a.txt. If
                // neither exists, the whole text stays in the edit so the user can correct it.
                std::string full = ResolvePath(folder_, given);
                if (IsFolder(full)) {
                    folder_ = full;
                    given.clear();
                } else if (IsFolder(ParentFolder(full))) {
                    folder_ = ParentFolder(full);
                    given = LastName(full);
                }
            }
            if (HasWildcards(given))
                patternOverride_ = given;
            else
                initialName_ = given;
        }
    }

    // Derives patterns_ from the selected row of the type combo. No selection (a negative index,
    // as with an empty combo) and an empty pattern list both end as a single *, so patterns_ is
    // never empty afterwards and the list shows all names.
    void ApplyFilterSelection() {
        LRESULT sel = SendDlgItemMessageA(dlg_, cmb1, CB_GETCURSEL, 0, 0);
        patterns_.clear();
        if (sel == 0 && customOffset_ == 1)
            patterns_ = SplitPatterns(customPair_.patterns);
        else if (sel >= customOffset_ && static_cast<size_t>(sel - customOffset_) < filters_.size())
            patterns_ = SplitPatterns(filters_[static_cast<size_t>(sel - customOffset_)].patterns);
        if (patterns_.empty()) patterns_ = {"*"};
    }

    // Hands a typed pattern back through lpstrCustomFilter, behind the name already there. Nothing
    // is written unless name, pattern and the closing NULs fit completely, so the buffer is never
    // left half updated.
    void StoreCustomPattern(const std::string& pattern) {
        if (!hasCustomSlot_) return;
        customPair_.patterns = pattern;
        // The name stays; the pattern follows it when both fit.
        size_t nameLen = strnlen(ofn_->lpstrCustomFilter, ofn_->nMaxCustFilter);
        // Name Mine and pattern *.txt need 4 + 1 + 5 + 2 = 12 bytes: the name, its NUL, the
        // pattern, its NUL and the NUL that ends the list. The last one lands at index 4 + 1 + 5 +
        // 1 = 11.
        if (nameLen + 1 + pattern.size() + 2 > ofn_->nMaxCustFilter) return;
        std::memcpy(ofn_->lpstrCustomFilter + nameLen + 1, pattern.c_str(), pattern.size() + 1);
        ofn_->lpstrCustomFilter[nameLen + 1 + pattern.size() + 1] = '\0';
        customChosen_ = true;
    }

    // Rebuilds the folder combo as the chain from the root to folder_, then the list. For
    // /srv/data the rows are /, /srv and /srv/data, with the last one selected. ancestors_ keeps
    // the same order as the rows, because OnCommand looks up the chosen row in it.
    void FillFolder() {
        ancestors_.clear();
        std::string p = folder_;
        for (;;) {
            ancestors_.insert(ancestors_.begin(), p);
            // The walk upwards needs one of these two ends; a path whose parents reached neither
            // would loop forever, which is why folder_ is kept as a resolved or normalised path.
            if (p == "/" || p == ".") break;
            p = ParentFolder(p);
        }
        SendDlgItemMessageA(dlg_, cmb2, CB_RESETCONTENT, 0, 0);
        for (const std::string& a : ancestors_)
            SendDlgItemMessageA(dlg_, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
        SendDlgItemMessageA(dlg_, cmb2, CB_SETCURSEL, ancestors_.size() - 1, 0);
        EnableWindow(Item(kUpButton), folder_ != "/");
        FillList();
    }

    // Reads folder_ afresh and rebuilds entries_ and the list box together. Sub-folders are listed
    // whatever the patterns are, so the user can still navigate; files must match one. An
    // unreadable folder gives an empty list without a message.
    void FillList() {
        std::vector<Entry> folders, files;
        WIN32_FIND_DATAA data{};
        std::string pattern = folder_ == "/" ? "/*" : folder_ + "/*";
        HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        const bool showHidden = (ofn_->Flags & OFN_FORCESHOWHIDDEN) != 0;
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                // Names with a leading dot count as hidden, as does the hidden attribute;
                // OFN_FORCESHOWHIDDEN shows both.
                if (!showHidden && (name[0] == '.' || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))) continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    folders.push_back(Entry{name, true});
                else if (MatchAny(patterns_, name))
                    files.push_back(Entry{name, false});
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        auto byName = [](const Entry& a, const Entry& b) { return LessNoCase(a.name, b.name); };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        entries_ = folders;
        entries_.insert(entries_.end(), files.begin(), files.end());
        HWND list = Item(lst1);
        // Redrawing is off while rows are added, to avoid flicker and a repaint per row. The list
        // must be invalidated afterwards, since turning redraw back on does not paint by itself.
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const Entry& e : entries_) {
            // Brackets mark folders on screen only. The plain name stays in entries_, and that is
            // what the other methods use to build paths.
            std::string shown = e.folder ? "[" + e.name + "]" : e.name;
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }

    // The common path for the Up button, the combo, the list and typed folders. A folder that does
    // not exist leaves everything as it was.
    void ChangeFolder(const std::string& folder) {
        if (!IsFolder(folder)) return;
        // The argument may refer to an element of ancestors_, which FillFolder clears. It is
        // copied into folder_ first and must not be used after the next call.
        folder_ = NormalPath(folder);
        FillFolder();
        if (child_ != nullptr) Notify(CDN_FOLDERCHANGE);
    }

    // Copies the selected files to the name edit. Selected folders are skipped, and when no file
    // remains the edit keeps its text. Two or more names are written in double quotes with a space
    // between, the form TypedNames reads back on OK.
    void ListSelectionChanged() {
        HWND list = Item(lst1);
        std::vector<std::string> chosen;
        if (multi_) {
            int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
            std::vector<int> items(static_cast<size_t>(std::max(count, 0)));
            // LB_GETSELITEMS fills at most items.size() indices, so the vector is sized from the
            // count first. The count is raised to 0 where negative, because an error value
            // converted to size_t would ask for a huge vector.
            if (count > 0) SendMessageA(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
            for (int i : items)
                if (static_cast<size_t>(i) < entries_.size() && !entries_[static_cast<size_t>(i)].folder)
                    chosen.push_back(entries_[static_cast<size_t>(i)].name);
        } else {
            LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (sel >= 0 && static_cast<size_t>(sel) < entries_.size() && !entries_[static_cast<size_t>(sel)].folder)
                chosen.push_back(entries_[static_cast<size_t>(sel)].name);
        }
        if (chosen.size() == 1) {
            SetItemText(edt1, chosen[0]);
        } else if (chosen.size() > 1) {
            std::string text;
            for (const std::string& n : chosen) text += (text.empty() ? "\"" : " \"") + n + "\"";
            SetItemText(edt1, text);
        }
        if (child_ != nullptr) Notify(CDN_SELCHANGE);
        if (OldStyleHook()) {
            // RegisterWindowMessageA returns the same number for the same string throughout the
            // session, so one lookup kept in a static is enough.
            static const UINT selChanged = RegisterWindowMessageA(LBSELCHSTRINGA);
            LRESULT sel = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
            ofn_->lpfnHook(dlg_, selChanged, lst1, MAKELPARAM(sel, CD_LBSELCHANGE));
        }
    }

    void ListDoubleClicked() {
        LRESULT sel = SendDlgItemMessageA(dlg_, lst1, LB_GETCARETINDEX, 0, 0);
        if (sel < 0 || static_cast<size_t>(sel) >= entries_.size()) return;
        const Entry& e = entries_[static_cast<size_t>(sel)];
        if (e.folder) {
            ChangeFolder(ResolvePath(folder_, e.name));
        } else {
            // Goes through the edit and the OK button, so a double click passes the same checks
            // and hook calls as a typed name.
            SetItemText(edt1, e.name);
            PressButton(IDOK);
        }
    }

    void ShowHelp() {
        if (child_ != nullptr) Notify(CDN_HELP);
        static const UINT help = RegisterWindowMessageA(HELPMSGSTRINGA);
        if (ofn_->hwndOwner != nullptr) SendMessageA(ofn_->hwndOwner, help, 0, reinterpret_cast<LPARAM>(ofn_));
    }

    bool OldStyleHook() const { return !explorer_ && (ofn_->Flags & OFN_ENABLEHOOK) && ofn_->lpfnHook != nullptr; }

    // Creates the hook's child dialog from a template in memory, a template resource or the empty
    // built-in one, in that order of precedence. child_ is set when the create call returns, so
    // Notify sends nothing while the hook is still in its WM_INITDIALOG. If creation fails child_
    // stays null and the dialog works without a child.
    void CreateExplorerChild() {
        if (!explorer_ || !(ofn_->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))) return;
        if ((ofn_->Flags & OFN_ENABLEHOOK) && ofn_->lpfnHook == nullptr) return;
        if (ofn_->Flags & OFN_ENABLETEMPLATEHANDLE) {
            // With this flag hInstance is not a module but the template in memory itself.
            child_ = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(ofn_->hInstance), dlg_,
                                                HookThunk, reinterpret_cast<LPARAM>(this));
        } else if (ofn_->Flags & OFN_ENABLETEMPLATE) {
            child_ = CreateDialogParamA(ofn_->hInstance, ofn_->lpTemplateName, dlg_, HookThunk,
                                        reinterpret_cast<LPARAM>(this));
        } else {
            // The hook's own child dialog, empty and of no size.
            child_ = CreateDialogIndirectParamA(nullptr, ChildTemplate(), dlg_, HookThunk,
                                                reinterpret_cast<LPARAM>(this));
        }
        if (child_ == nullptr) return;
        // The child goes below the standard controls; the dialog grows by its size.
        RECT cr{}, dr{}, client{};
        GetWindowRect(child_, &cr);
        GetWindowRect(dlg_, &dr);
        GetClientRect(dlg_, &client);
        const int w = cr.right - cr.left, h = cr.bottom - cr.top;
        SetWindowPos(child_, HWND_BOTTOM, 0, client.bottom, w, h, SWP_NOACTIVATE);
        // The difference between the dialog's window and client widths is its frame. With a 420
        // wide window, a 410 wide client area and a child of 500, the dialog becomes 500 + 10 =
        // 510; a narrower child leaves the width alone.
        const int width = std::max<int>(dr.right - dr.left, w + (dr.right - dr.left) - client.right);
        SetWindowPos(dlg_, nullptr, 0, 0, width, dr.bottom - dr.top + h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(child_, SW_SHOW);
    }

    static const DLGTEMPLATE* ChildTemplate() {
        // WS_CHILD | DS_CONTROL | DS_3DLOOK, no items, no size.
        static const WORD words[] = {LOWORD(WS_CHILD | DS_CONTROL | DS_3DLOOK | WS_CLIPSIBLINGS),
                                     HIWORD(WS_CHILD | DS_CONTROL | DS_3DLOOK | WS_CLIPSIBLINGS),
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return reinterpret_cast<const DLGTEMPLATE*>(words);
    }

    // A CDN_ notification to the hook's child dialog; its answer
    // (DWLP_MSGRESULT, or what the procedure returned).
    LRESULT Notify(UINT code, LPSTR file = nullptr) {
        if (child_ == nullptr) return 0;
        OFNOTIFYA n{};
        n.hdr.hwndFrom = dlg_;
        n.hdr.idFrom = 0;
        n.hdr.code = code;
        n.lpOFN = ofn_;
        n.pszFile = file;
        // Cleared first, so an answer left from an earlier notification is not read as the answer
        // to this one when the hook does not set any.
        SetWindowLongPtrA(child_, DWLP_MSGRESULT, 0);
        LRESULT r = SendMessageA(child_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
        if (r == 0) r = GetWindowLongPtrA(child_, DWLP_MSGRESULT);
        return r;
    }

    // The default extension for a typed name: the extension of the chosen
    // filter's first pattern when it names one, else lpstrDefExt.
    std::string DefaultExtension() const {
        const char* defExt = hasDefExtOverride_ ? defExtOverride_.c_str() : ofn_->lpstrDefExt;
        // A null default means that no extension is added at all, even if the filter has one. An
        // empty string is different: it still lets the filter's first pattern supply the
        // extension.
        if (defExt == nullptr) return {};
        if (!patterns_.empty()) {
            std::string fromFilter = PatternExtension(patterns_[0]);
            if (!fromFilter.empty()) return fromFilter;
        }
        return defExt;
    }

    // With the filter *.txt, notes becomes notes.txt. A name that has an extension is kept, and so
    // is one that ends in a dot, which lets a user ask for no extension. Validation and storing
    // use the result, not the typed text.
    std::string WithDefaultExtension(const std::string& full) const {
        std::string name = LastName(full);
        if (!ExtensionOf(name).empty() || (!name.empty() && name.back() == '.')) return full;
        std::string ext = DefaultExtension();
        if (ext.empty()) return full;
        std::string withExt = full + "." + ext;
        // Opening: a file that exists as typed is taken as typed.
        if (!save_ && PathExists(full) && !PathExists(withExt)) return full;
        return withExt;
    }

    // The checks of one chosen file; false after the message that refused it.
    bool Validate(const std::string& full, const std::string& shown) {
        const DWORD f = ofn_->Flags;
        // The platform's file names hold no control characters and none of
        // < > | " (OFN_NOVALIDATE lets them through to the program).
        if (!(f & OFN_NOVALIDATE)) {
            const std::string name = LastName(full);
            const bool bad = std::any_of(name.begin(), name.end(), [](char c) {
                return static_cast<unsigned char>(c) < 32 || std::strchr("<>|\"", c) != nullptr;
            });
            if (bad) {
                Message(shown + "\nThe file name is not valid.", MB_OK | MB_ICONWARNING);
                return false;
            }
        }
        // Looked up once and used by all later checks, so they agree with each other about whether
        // the file exists.
        const bool exists = PathExists(full);
        if ((f & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(ParentFolder(full))) {
            Message(shown + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!save_ && (f & OFN_FILEMUSTEXIST) && !exists) {
            Message(shown + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!exists && (f & OFN_CREATEPROMPT)) {
            if (Message(shown + "\nThis file does not exist.\nDo you want to create it?",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
        }
        if (exists && !(f & OFN_SHAREAWARE) && !ShareViolationAllowed(full, shown)) return false;
        if (save_ && exists && (f & OFN_NOREADONLYRETURN) &&
            (GetFileAttributesA(full.c_str()) & FILE_ATTRIBUTE_READONLY)) {
            Message(shown + "\nThis file is set to read-only.\nTry again with a different file name.",
                    MB_OK | MB_ICONWARNING);
            return false;
        }
        if (save_ && exists && (f & OFN_OVERWRITEPROMPT)) {
            if (Message(shown + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING) != IDYES)
                return false;
        }
        if (save_ && !exists && !(f & OFN_NOTESTFILECREATE)) {
            // The file must be creatable where it is asked for.
            HANDLE h = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                Message(shown + "\nCannot create the file.\nMake sure that the path and file name are correct.",
                        MB_OK | MB_ICONWARNING);
                return false;
            }
            CloseHandle(h);
            DeleteFileA(full.c_str());
        }
        return true;
    }

    // A file another handle holds without sharing reads is a sharing
    // violation: the hook decides (CDN_SHAREVIOLATION or SHAREVISTRING);
    // without one, or when it answers OFN_SHAREWARN, the user is told and
    // the name refused.  False refuses the name.
    bool ShareViolationAllowed(const std::string& full, const std::string& shown) {
        // All sharing modes are allowed here, so the open does not itself clash with handles that
        // write or delete. What remains is the case where another handle refuses to share reading.
        HANDLE h = CreateFileA(full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return true;
        }
        // GetLastError has to be read right after the failed open, before another call changes it.
        if (GetLastError() != ERROR_SHARING_VIOLATION) return true;  // the other checks speak for the rest
        // OFN_SHAREWARN is 0, so a hook that ignores the notification gives the same outcome as
        // having no hook: the message is shown and the name refused.
        LRESULT answer = OFN_SHAREWARN;
        std::string path = WithSeparator(full, separator_);
        if (child_ != nullptr) {
            answer = Notify(CDN_SHAREVIOLATION, path.data());
        } else if (OldStyleHook()) {
            static const UINT shareViolation = RegisterWindowMessageA(SHAREVISTRINGA);
            answer = static_cast<LRESULT>(ofn_->lpfnHook(dlg_, shareViolation, 0, reinterpret_cast<LPARAM>(path.c_str())));
        }
        if (answer == OFN_SHAREFALLTHROUGH) return true;
        if (answer != OFN_SHARENOWARN)
            Message(shown + "\nThis file is in use by another program.\nClose it there or choose another name.",
                    MB_OK | MB_ICONWARNING);
        return false;
    }

    // The hook's last word before the dialog closes: false refuses.
    bool FileOkAllowed() {
        if (child_ != nullptr) return Notify(CDN_FILEOK) == 0;
        if (OldStyleHook()) {
            static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
            return ofn_->lpfnHook(dlg_, fileOk, 0, reinterpret_cast<LPARAM>(ofn_)) == 0;
        }
        return true;
    }

    // Writes what lpstrFile receives; false when it does not fit (the
    // needed size is in its first two bytes and the dialog closes).
    bool Store(const std::string& text, size_t length, WORD fileOffset, WORD extOffset, const std::string& title) {
        if (ofn_->lpstrFile == nullptr || length > ofn_->nMaxFile) {
            if (ofn_->lpstrFile != nullptr && ofn_->nMaxFile >= 2) {
                // Two bytes hold at most 0xFFFF, so a larger need is capped there rather than
                // wrapping to a small number.
                const WORD needed = static_cast<WORD>(std::min<size_t>(length, 0xFFFF));
                std::memcpy(ofn_->lpstrFile, &needed, sizeof needed);
            }
            End(kBufferTooSmall);
            return false;
        }
        std::memcpy(ofn_->lpstrFile, text.data(), std::min(text.size(), length));
        if (text.size() < length) std::memset(ofn_->lpstrFile + text.size(), 0, length - text.size());
        ofn_->nFileOffset = fileOffset;
        ofn_->nFileExtension = extOffset;
        if (ofn_->lpstrFileTitle != nullptr && ofn_->nMaxFileTitle > 0) {
            // The title is cut, not refused, when its buffer is short: report.txt with
            // nMaxFileTitle 8 gives 7 characters, report. with its dot, and the NUL.
            size_t n = std::min<size_t>(title.size(), ofn_->nMaxFileTitle - 1);
            std::memcpy(ofn_->lpstrFileTitle, title.data(), n);
            ofn_->lpstrFileTitle[n] = '\0';
        }
        // Reverses the mapping in OnInit: with a custom entry, row 0 gives 0 and row 2 gives 2 - 1
        // + 1 = 2. With no selection the caller's index is left as it was.
        LRESULT sel = SendDlgItemMessageA(dlg_, cmb1, CB_GETCURSEL, 0, 0);
        if (customOffset_ == 1 && sel == 0)
            ofn_->nFilterIndex = 0;
        else if (sel >= customOffset_)
            ofn_->nFilterIndex = static_cast<DWORD>(sel - customOffset_ + 1);
        if (customChosen_) ofn_->nFilterIndex = 0;
        // When OFN_HIDEREADONLY left the box out, the caller's OFN_READONLY flag is not touched.
        if (Item(chx1) != nullptr) {
            if (Checked(chx1)) ofn_->Flags |= OFN_READONLY;
            else ofn_->Flags &= ~static_cast<DWORD>(OFN_READONLY);
        }
        return true;
    }

    // Completes, checks and stores a single file. True is returned after a failed Store too,
    // because the dialog has then already been ended with its own result and must not stay open.
    bool AcceptOne(const std::string& typedFull) {
        std::string full = WithDefaultExtension(typedFull);
        std::string shown = WithSeparator(full, separator_);
        if (!Validate(full, LastName(full))) return false;
        std::string name = LastName(full);
        std::string ext = ExtensionOf(name);
        // For /srv/a.txt the length is 10, so the name starts at 10 - 5 = 5 and the extension txt
        // at 10 - 3 = 7. Without an extension the offset points at the closing NUL; for a name
        // that ends in a dot it is 0.
        const WORD fileOffset = static_cast<WORD>(shown.size() - name.size());
        WORD extOffset = static_cast<WORD>(shown.size());
        if (!ext.empty()) extOffset = static_cast<WORD>(shown.size() - ext.size());
        else if (!name.empty() && name.back() == '.') extOffset = 0;
        const char* defExt = hasDefExtOverride_ ? defExtOverride_.c_str() : ofn_->lpstrDefExt;
        // The comparison is with the program's default extension, not the filter's, and ignores
        // case. The flag is cleared otherwise, so a value from an earlier attempt or from the
        // caller does not survive.
        if (defExt != nullptr && *defExt != '\0' && strcasecmp(ext.c_str(), defExt) != 0)
            ofn_->Flags |= OFN_EXTENSIONDIFFERENT;
        else
            ofn_->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
        if (!Store(shown, shown.size() + 1, fileOffset, extOffset, name)) return true;
        // A multiple-selection buffer ends with two NULs when there is room.
        if (multi_ && explorer_ && shown.size() + 2 <= ofn_->nMaxFile) ofn_->lpstrFile[shown.size() + 1] = '\0';
        if (!FileOkAllowed()) return false;
        return true;
    }

    // Handles two or more names. Every name is checked before anything is stored, so one refusal
    // leaves lpstrFile unchanged.
    bool AcceptMany(const std::vector<std::string>& names) {
        std::vector<std::string> chosen;
        for (const std::string& n : names) {
            std::string full = WithDefaultExtension(ResolvePath(folder_, n));
            // The result holds the folder once, so a name whose path leads elsewhere cannot be
            // expressed and is refused.
            if (ParentFolder(full) != folder_) {
                Message(n + "\nThe names of a multiple selection must be in one folder.", MB_OK | MB_ICONWARNING);
                return false;
            }
            if (!Validate(full, LastName(full))) return false;
            chosen.push_back(LastName(full));
        }
        std::string folder = WithSeparator(folder_, separator_);
        std::string text;
        size_t length = 0;
        if (explorer_) {
            // The folder, then each name, each with its NUL, and one more NUL.
            text = folder;
            text.push_back('\0');
            for (const std::string& n : chosen) {
                text += n;
                text.push_back('\0');
            }
            // For /srv with a and b the text is 5 + 2 + 2 = 9 bytes with its NULs, and the extra
            // NUL makes 10. Store supplies that last byte by zero filling.
            length = text.size() + 1;
        } else {
            // The older form: the folder and the names separated by spaces.
            text = folder;
            for (const std::string& n : chosen) text += " " + n;
            length = text.size() + 1;
        }
        // folder.size() + 1 is the first byte after the separator, NUL or space, in both forms: 5
        // for /srv. The extension offset is 0 because there is no single extension to point at,
        // and the title is the first name.
        if (!Store(text, length, static_cast<WORD>(folder.size() + 1), 0, chosen[0])) return true;
        ofn_->Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
        return FileOkAllowed();
    }

    LPOPENFILENAMEA ofn_;
    bool save_;
    bool explorer_ = false;
    bool multi_ = false;
    char separator_ = '/';
    // The folder on show. Typed relative names are resolved against it, and AcceptMany compares
    // parents with it as text, so it must keep the form ResolvePath and NormalPath give.
    std::string folder_;
    std::string initialName_;
    std::string patternOverride_;
    std::vector<FilterPair> filters_;
    FilterPair customPair_;
    bool hasCustomSlot_ = false;
    bool customChosen_ = false;
    int customOffset_ = 0;
    // The patterns FillList matches now, from the selected type, a typed pattern or lpstrFile. The
    // first one also supplies the default extension.
    std::vector<std::string> patterns_;
    std::vector<std::string> ancestors_;
    std::vector<Entry> entries_;
    std::string defExtOverride_;
    bool hasDefExtOverride_ = false;
    HWND child_ = nullptr;
};

// Validates the structure before any window exists, so each failure returns FALSE with its own
// extended error. The error is cleared first; otherwise a cancelled dialog could be mistaken for
// an earlier failure.
BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save) {
    SetExtendedError(0);
    if (ofn == nullptr) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // Store depends on this check: the chosen name has nowhere to go without a buffer.
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (ofn->hwndOwner != nullptr && !IsWindow(ofn->hwndOwner)) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // The name the program gives must be terminated and, unless
    // OFN_NOVALIDATE, a name the platform allows.
    const size_t givenLength = strnlen(ofn->lpstrFile, ofn->nMaxFile);
    // A length equal to nMaxFile means that no NUL was found within the buffer, so the text cannot
    // be read as a string. The test comes first and holds even with OFN_NOVALIDATE.
    if (givenLength == ofn->nMaxFile ||
        (!(ofn->Flags & OFN_NOVALIDATE) && std::any_of(ofn->lpstrFile, ofn->lpstrFile + givenLength, [](char c) {
            return static_cast<unsigned char>(c) < 32 || std::strchr("<>|\"", c) != nullptr;
        }))) {
        SetExtendedError(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook == nullptr) {
        SetExtendedError(CDERR_NOHOOK);
        return FALSE;
    }
    if ((ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) && !(ofn->Flags & OFN_EXPLORER)) {
        SetExtendedError(CDERR_NOTEMPLATE);
        return FALSE;
    }
    // The memory template takes precedence over the resource, as in CreateExplorerChild. Checking
    // the resource here gives the caller a specific error instead of a dialog that silently lacks
    // its child.
    if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) {
        if (ofn->hInstance == nullptr) {
            SetExtendedError(CDERR_NOHINSTANCE);
            return FALSE;
        }
    } else if (ofn->Flags & OFN_ENABLETEMPLATE) {
        if (ofn->lpTemplateName == nullptr) {
            SetExtendedError(CDERR_NOTEMPLATE);
            return FALSE;
        }
        if (FindResourceA(ofn->hInstance, ofn->lpTemplateName, RT_DIALOG) == nullptr) {
            SetExtendedError(CDERR_FINDRESFAILURE);
            return FALSE;
        }
    }
    FileDialog dialog(ofn, save);
    // The read-only box ends at 168 + 10 = 178 and the Help button at 167 + 14 = 181, so either
    // one needs the height of 186. Without both, the lowest button ends at 149 + 14 = 163 and 170
    // is enough.
    DialogBuilder builder(dialog.Title(), 280, (ofn->Flags & (OFN_SHOWHELP)) || !(ofn->Flags & OFN_HIDEREADONLY) ? 186 : 170);
    dialog.Build(builder);
    INT_PTR result = dialog.Run(builder, dialog.Record());
    if (result == -1) return FALSE;
    return static_cast<BOOL>(dialog.Finish(result));
}

}  // namespace
}  // namespace platform::comdlg

extern "C" {

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return platform::comdlg::RunFileDialog(lpofn, false); }
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return platform::comdlg::RunFileDialog(lpofn, true); }

// Returns 0 when the title was copied, a negative number for a path that names no file, and
// otherwise the buffer size needed. Wildcards, a trailing slash and the characters < > | and the
// double quote count as invalid.
short WINAPI GetFileTitleA(LPCSTR lpszFile, LPSTR buf, WORD cchSize) {
    if (lpszFile == nullptr) return -1;
    std::string path = lpszFile;
    if (path.empty() || path.back() == '/' || path.back() == '\\' || platform::comdlg::HasWildcards(path)) return -1;
    size_t slash = path.find_last_of("/\\");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    if (title.empty() || title.find_first_of("<>|\"") != std::string::npos) return -1;
    // The size includes the NUL: /srv/a.txt with a buffer of 4 returns 6 and writes nothing. A
    // null buffer can therefore be used to ask for the size.
    if (buf == nullptr || cchSize < title.size() + 1) return static_cast<short>(title.size() + 1);
    std::memcpy(buf, title.c_str(), title.size() + 1);
    return 0;
}

}  // extern "C"
