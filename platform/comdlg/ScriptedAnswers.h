// The scripted answers of the common dialogs and the record of what they
// were asked (platform/comdlg/testing.h), as the dialogs read them.
#pragma once
#include <platform/comdlg/testing.h>

#include <optional>

namespace platform::comdlg {

using testing::CommonDialogKind;

// One queued entry: an answer to enter, or a cancel.
template <class Answer>
struct Scripted {
    bool cancel = false;
    Answer answer{};
};

// The queue a dialog kind takes its answers from (the print setup dialog
// shares the print dialog's).
enum class AnswerQueue { File, Print, PageSetup, Font, Color, BrowseFolder };
AnswerQueue QueueOf(CommonDialogKind kind);

bool HasScriptedAnswer(AnswerQueue queue);
std::optional<Scripted<testing::FileDialogAnswer>> PopFileAnswer();
std::optional<Scripted<testing::PrintDialogAnswer>> PopPrintAnswer();
std::optional<Scripted<testing::PageSetupAnswer>> PopPageSetupAnswer();
std::optional<Scripted<testing::FontDialogAnswer>> PopFontAnswer();
std::optional<Scripted<testing::ColorDialogAnswer>> PopColorAnswer();
std::optional<Scripted<std::string>> PopBrowseFolderAnswer();

// Records a dialog that starts; returns its index for MarkAnswered.
size_t RecordDialog(const testing::CommonDialogRecord& record);
void MarkAnswered(size_t index);
// Calls the observer, if one is set, outside every lock.
void NotifyObserver(HWND dialog, CommonDialogKind kind);

// Whether the run is headless (no answer: the dialog is cancelled at once).
bool HeadlessRun();

}  // namespace platform::comdlg
