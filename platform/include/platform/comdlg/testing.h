// Test support of the common dialogs (our own extension, included by
// <platform/testing.h>): scripted answers and a record of what each dialog
// was asked.
//
// A common dialog whose kind has a scripted answer queued is created as
// usual; once it is initialised, the answer is entered into its controls
// as a user would enter it (the name typed into the name edit, the filter,
// printer, page range, font, size or colour chosen) and OK is pressed, so
// the dialog's own validation and messages run.  When the dialog refuses
// the answer and stays open (a file that must exist, an overwrite prompt
// answered No, a size out of range), the next queued answer of that kind
// is entered; when none is left the dialog is cancelled.  In a headless run
// a dialog with no answer queued is cancelled at once: the function returns
// FALSE and CommDlgExtendedError gives 0.  Message boxes the dialog shows
// are answered through the message-box answers of <platform/testing.h>.
//
// The queues and the record are one per process, safe to use from any
// thread; clear them in a test's TearDown.
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

enum class CommonDialogKind { Open, Save, Print, PrintSetup, PageSetup, Font, Color, BrowseFolder };

// GetOpenFileName / GetSaveFileName: `name` is typed into the file name
// edit (a name, a relative or absolute path, or for a multiple selection
// several names each in double quotes); `filterIndex` 1.. chooses the file
// type first (0 leaves it).  `readOnly` sets the read-only check box when
// it is shown.
struct FileDialogAnswer {
    std::string name;
    int filterIndex = 0;
    bool readOnly = false;
};
PLATFORM_API void PushFileDialogAnswer(std::string name, int filterIndex = 0);
PLATFORM_API void PushFileDialogAnswer(const FileDialogAnswer& answer);
PLATFORM_API void PushFileDialogCancel();

// PrintDlg: the printer chosen by name (empty keeps the one shown); the
// page range (PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS with from/to typed
// into the page edits); copies and collate; print to file.  With
// PD_PRINTSETUP the same answer fills the print setup dialog (printer,
// paper and orientation).
struct PrintDialogAnswer {
    std::string printer;
    DWORD range = 0;
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
    bool collate = false;
    bool printToFile = false;
    short paper = 0;        // DMPAPER_*; 0 keeps it
    short orientation = 0;  // DMORIENT_*; 0 keeps it
};
PLATFORM_API void PushPrintDialogAnswer(const PrintDialogAnswer& answer);
PLATFORM_API void PushPrintDialogCancel();

// PageSetupDlg: paper and orientation (0 keeps them), the margins typed
// into the margin edits in the dialog's units (thousandths of an inch or
// hundredths of a millimetre), and the printer by name (empty keeps it).
struct PageSetupAnswer {
    short paper = 0;
    short orientation = 0;
    std::optional<RECT> margins;
    std::string printer;
};
PLATFORM_API void PushPageSetupAnswer(const PageSetupAnswer& answer);
PLATFORM_API void PushPageSetupCancel();

// ChooseFont: the face, style ("Regular", "Italic", "Bold", "Bold Italic")
// and size (points, typed into the size box) chosen; empty or 0 keeps what
// the dialog shows.  The effects apply with CF_EFFECTS.
struct FontDialogAnswer {
    std::string face;
    std::string style;
    int pointSize = 0;
    std::optional<bool> underline;
    std::optional<bool> strikeout;
    std::optional<COLORREF> color;
};
PLATFORM_API void PushFontDialogAnswer(const FontDialogAnswer& answer);
PLATFORM_API void PushFontDialogCancel();

// ChooseColor: the colour typed into the red/green/blue edits (the custom
// part is opened for it when allowed; otherwise the nearest basic colour
// is clicked); `addToCustom` presses "Add to Custom Colors" first.
struct ColorDialogAnswer {
    COLORREF color = 0;
    bool addToCustom = false;
};
PLATFORM_API void PushColorDialogAnswer(const ColorDialogAnswer& answer);
PLATFORM_API void PushColorDialogCancel();

// SHBrowseForFolder: the folder selected: typed into the edit box when the
// dialog has one (a relative path then names a folder below the selection,
// as it does for a user), else selected in the folder list (a relative path
// from the browser's root).
PLATFORM_API void PushBrowseFolderAnswer(std::string path);
PLATFORM_API void PushBrowseFolderCancel();

// Forgets every queued answer of every kind.
PLATFORM_API void ClearCommonDialogAnswers();

// What each dialog was asked, in order.
struct CommonDialogRecord {
    CommonDialogKind kind = CommonDialogKind::Open;
    std::string title;          // the dialog's caption
    std::string initialFolder;  // file dialogs and the folder browser
    std::string filter;         // file dialogs: the filter pairs joined "name|patterns|..."
    DWORD flags = 0;            // the structure's Flags (ulFlags)
    bool answered = false;      // OK was accepted
};
PLATFORM_API std::vector<CommonDialogRecord> RecordedCommonDialogs();
PLATFORM_API void ClearRecordedCommonDialogs();

// Called with each common dialog once it is initialised and its answer has
// been entered, just before OK (or Cancel) is pressed: a test takes its
// picture there.  An empty function removes the observer.
PLATFORM_API void SetCommonDialogObserver(std::function<void(HWND dialog, CommonDialogKind kind)> observer);

}  // namespace platform::testing
