// The queues of scripted common dialog answers, the record of what the
// dialogs were asked and the observer tests take pictures through.
#include "ScriptedAnswers.h"

#include <platform/user/DisplayBackend.h>

#include <cstring>
#include <deque>
#include <mutex>

namespace platform::comdlg {
namespace {

// Keeps process-wide state that lets code drive the common dialogs without a user. Tests push
// answers or cancels through the platform::testing functions. The dialog side maps its kind to a
// queue with QueueOf, asks HasScriptedAnswer and takes the oldest entry with one of the Pop
// functions. RecordDialog stores what a dialog was asked and hands back an index, which
// MarkAnswered later uses to flag that record. One mutex guards the queues, the records and the
// observer; it is not recursive, so no function here may call another locking one while holding
// it.
struct Script {
    std::mutex lock;
    std::deque<Scripted<testing::FileDialogAnswer>> file;
    std::deque<Scripted<testing::PrintDialogAnswer>> print;
    std::deque<Scripted<testing::PageSetupAnswer>> pageSetup;
    std::deque<Scripted<testing::FontDialogAnswer>> font;
    std::deque<Scripted<testing::ColorDialogAnswer>> color;
    std::deque<Scripted<std::string>> folder;
    std::vector<testing::CommonDialogRecord> records;
    std::function<void(HWND, CommonDialogKind)> observer;
};

// Built on first use, which the language makes thread-safe. It takes no lock itself: callers may
// form a reference to a member freely, but must hold the lock before reading or changing it.
Script& TheScript() {
    static Script script;
    return script;
}

// Locks by itself, so the caller must not hold the lock. Answer is deduced from both the queue and
// the value, so the two types have to match exactly.
template <class Answer>
void Push(std::deque<Scripted<Answer>>& queue, bool cancel, Answer answer) {
    std::lock_guard<std::mutex> lock(TheScript().lock);
    queue.push_back(Scripted<Answer>{cancel, std::move(answer)});
}

// An empty queue gives nullopt, which differs from an entry whose cancel flag is set. Test and
// removal share one lock, so two threads cannot take the same entry.
template <class Answer>
std::optional<Scripted<Answer>> Pop(std::deque<Scripted<Answer>>& queue) {
    std::lock_guard<std::mutex> lock(TheScript().lock);
    if (queue.empty()) return std::nullopt;
    // Moved out first, because pop_front destroys the element and returns nothing.
    Scripted<Answer> next = std::move(queue.front());
    queue.pop_front();
    return next;
}

}  // namespace

// Open and Save draw on one queue, so an answer pushed with one in mind goes to whichever dialog
// asks first.
AnswerQueue QueueOf(CommonDialogKind kind) {
    switch (kind) {
    case CommonDialogKind::Open:
    case CommonDialogKind::Save: return AnswerQueue::File;
    case CommonDialogKind::Print:
    case CommonDialogKind::PrintSetup: return AnswerQueue::Print;
    case CommonDialogKind::PageSetup: return AnswerQueue::PageSetup;
    case CommonDialogKind::Font: return AnswerQueue::Font;
    case CommonDialogKind::Color: return AnswerQueue::Color;
    case CommonDialogKind::BrowseFolder: return AnswerQueue::BrowseFolder;
    }
    return AnswerQueue::File;
}

// A queued cancel counts as an answer too. The result can be outdated once the lock is released,
// so a later Pop may still return nullopt.
bool HasScriptedAnswer(AnswerQueue queue) {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    switch (queue) {
    case AnswerQueue::File: return !s.file.empty();
    case AnswerQueue::Print: return !s.print.empty();
    case AnswerQueue::PageSetup: return !s.pageSetup.empty();
    case AnswerQueue::Font: return !s.font.empty();
    case AnswerQueue::Color: return !s.color.empty();
    case AnswerQueue::BrowseFolder: return !s.folder.empty();
    }
    return false;
}

std::optional<Scripted<testing::FileDialogAnswer>> PopFileAnswer() { return Pop(TheScript().file); }
std::optional<Scripted<testing::PrintDialogAnswer>> PopPrintAnswer() { return Pop(TheScript().print); }
std::optional<Scripted<testing::PageSetupAnswer>> PopPageSetupAnswer() { return Pop(TheScript().pageSetup); }
std::optional<Scripted<testing::FontDialogAnswer>> PopFontAnswer() { return Pop(TheScript().font); }
std::optional<Scripted<testing::ColorDialogAnswer>> PopColorAnswer() { return Pop(TheScript().color); }
std::optional<Scripted<std::string>> PopBrowseFolderAnswer() { return Pop(TheScript().folder); }

// The index is the position just filled, read under the same lock: the third record gets 3 - 1 =
// 2.
size_t RecordDialog(const testing::CommonDialogRecord& record) {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    s.records.push_back(record);
    return s.records.size() - 1;
}

void MarkAnswered(size_t index) {
    Script& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    // The record may have been cleared while the dialog ran.
    if (index < s.records.size()) s.records[index].answered = true;
}

// The observer is copied under the lock and called after its release. It may therefore push
// answers or replace itself without a deadlock, and the copy stays alive while it runs.
void NotifyObserver(HWND dialog, CommonDialogKind kind) {
    std::function<void(HWND, CommonDialogKind)> observer;
    {
        std::lock_guard<std::mutex> lock(TheScript().lock);
        observer = TheScript().observer;
    }
    if (observer) observer(dialog, kind);
}

bool HeadlessRun() { return std::strcmp(user::Backend().Name(), "headless") == 0; }

}  // namespace platform::comdlg

namespace platform::testing {

using comdlg::Push;
using comdlg::TheScript;

void PushFileDialogAnswer(std::string name, int filterIndex) {
    FileDialogAnswer a;
    a.name = std::move(name);
    a.filterIndex = filterIndex;
    Push(TheScript().file, false, a);
}
void PushFileDialogAnswer(const FileDialogAnswer& answer) { Push(TheScript().file, false, answer); }
void PushFileDialogCancel() { Push(TheScript().file, true, FileDialogAnswer{}); }
void PushPrintDialogAnswer(const PrintDialogAnswer& answer) { Push(TheScript().print, false, answer); }
void PushPrintDialogCancel() { Push(TheScript().print, true, PrintDialogAnswer{}); }
void PushPageSetupAnswer(const PageSetupAnswer& answer) { Push(TheScript().pageSetup, false, answer); }
void PushPageSetupCancel() { Push(TheScript().pageSetup, true, PageSetupAnswer{}); }
void PushFontDialogAnswer(const FontDialogAnswer& answer) { Push(TheScript().font, false, answer); }
void PushFontDialogCancel() { Push(TheScript().font, true, FontDialogAnswer{}); }
void PushColorDialogAnswer(const ColorDialogAnswer& answer) { Push(TheScript().color, false, answer); }
void PushColorDialogCancel() { Push(TheScript().color, true, ColorDialogAnswer{}); }
void PushBrowseFolderAnswer(std::string path) { Push(TheScript().folder, false, std::move(path)); }
// An explicit std::string is needed: a plain literal would deduce a second, conflicting type for
// Answer in Push.
void PushBrowseFolderCancel() { Push(TheScript().folder, true, std::string()); }

// Empties the answer queues only; the records and the observer stay as they are.
void ClearCommonDialogAnswers() {
    auto& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    s.file.clear();
    s.print.clear();
    s.pageSetup.clear();
    s.font.clear();
    s.color.clear();
    s.folder.clear();
}

// Returns a copy made under the lock, so dialogs recorded later do not change what the caller
// holds.
std::vector<CommonDialogRecord> RecordedCommonDialogs() {
    auto& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    return s.records;
}

void ClearRecordedCommonDialogs() {
    auto& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    s.records.clear();
}

// An empty function removes the observer, since NotifyObserver tests it before the call.
void SetCommonDialogObserver(std::function<void(HWND dialog, CommonDialogKind kind)> observer) {
    auto& s = TheScript();
    std::lock_guard<std::mutex> lock(s.lock);
    s.observer = std::move(observer);
}

}  // namespace platform::testing
