// The message box recorder of headless runs and the test support that
// scripts its answers (platform/testing.h).
#include "MessageBoxInternal.h"

#include <platform/testing.h>

#include <deque>
#include <mutex>

namespace platform::user::msgbox {
namespace {

struct Recorder {
    std::mutex lock;
    std::vector<testing::MessageBoxRecord> records;
    std::deque<int> answers;
};

Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

}  // namespace

std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

int DefaultAnswer(UINT type) {
    std::vector<int> buttons = ButtonsOf(type);
    if (buttons.empty()) return 0;
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int RecordAndAnswer(const std::string& text, const std::string& caption, UINT type, UINT helpId) {
    Recorder& r = TheRecorder();
    std::lock_guard<std::mutex> lock(r.lock);
    testing::MessageBoxRecord record;
    record.text = text;
    record.caption = caption;
    record.type = type;
    record.helpId = helpId;
    if (!r.answers.empty()) {
        record.answer = r.answers.front();
        r.answers.pop_front();
    } else {
        record.answer = DefaultAnswer(type);
    }
    r.records.push_back(record);
    return record.answer;
}

}  // namespace platform::user::msgbox

namespace platform::testing {

void PushMessageBoxAnswer(int answer) {
    auto& r = user::msgbox::TheRecorder();
    std::lock_guard<std::mutex> lock(r.lock);
    r.answers.push_back(answer);
}

void ClearMessageBoxAnswers() {
    auto& r = user::msgbox::TheRecorder();
    std::lock_guard<std::mutex> lock(r.lock);
    r.answers.clear();
}

std::vector<MessageBoxRecord> RecordedMessageBoxes() {
    auto& r = user::msgbox::TheRecorder();
    std::lock_guard<std::mutex> lock(r.lock);
    return r.records;
}

void ClearRecordedMessageBoxes() {
    auto& r = user::msgbox::TheRecorder();
    std::lock_guard<std::mutex> lock(r.lock);
    r.records.clear();
}

}  // namespace platform::testing
