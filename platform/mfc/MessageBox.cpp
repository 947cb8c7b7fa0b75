// AfxMessageBox and the replaceable handler behind it, with the recorder
// that answers message boxes in headless runs.
#include <afx.h>

#include <deque>
#include <mutex>

#include <platform/mfc/message_box_hook.h>

namespace platform::mfc {
namespace {

struct MessageBoxState {
    std::mutex lock;
    MessageBoxHandler handler = nullptr;
    AppMessageBoxRouter router = nullptr;
    std::vector<MessageBoxRecord> records;
    std::deque<int> answers;
};

MessageBoxState& State() {
    static MessageBoxState state;
    return state;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(State().lock);
    MessageBoxHandler previous = State().handler;
    State().handler = handler;
    return previous;
}

AppMessageBoxRouter SetAppMessageBoxRouter(AppMessageBoxRouter router) {
    std::lock_guard<std::mutex> lock(State().lock);
    AppMessageBoxRouter previous = State().router;
    State().router = router;
    return previous;
}

int DefaultMessageBoxAnswer(UINT nType) {
    static const std::vector<int> kButtons[] = {
        {IDOK},                           // MB_OK
        {IDOK, IDCANCEL},                 // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},     // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},          // MB_YESNOCANCEL
        {IDYES, IDNO},                    // MB_YESNO
        {IDRETRY, IDCANCEL},              // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
    };
    UINT kind = nType & MB_TYPEMASK;
    const std::vector<int>& buttons = kind < std::size(kButtons) ? kButtons[kind] : kButtons[0];
    size_t index = (nType & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int ShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType, UINT nIDHelp) {
    MessageBoxState& state = State();
    std::unique_lock<std::mutex> lock(state.lock);
    if (MessageBoxHandler handler = state.handler) {
        lock.unlock();
        return handler(hWndOwner, lpszText, lpszCaption, nType, nIDHelp);
    }
    MessageBoxRecord record;
    record.text = lpszText ? lpszText : "";
    record.caption = lpszCaption ? lpszCaption : "Error";
    record.type = nType;
    record.helpId = nIDHelp;
    if (!state.answers.empty()) {
        record.answer = state.answers.front();
        state.answers.pop_front();
    } else {
        record.answer = DefaultMessageBoxAnswer(nType);
    }
    state.records.push_back(record);
    return record.answer;
}

std::vector<MessageBoxRecord> RecordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(State().lock);
    return State().records;
}

void ClearRecordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(State().lock);
    State().records.clear();
}

void PushMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> lock(State().lock);
    State().answers.push_back(answer);
}

void ClearMessageBoxAnswers() {
    std::lock_guard<std::mutex> lock(State().lock);
    State().answers.clear();
}

}  // namespace platform::mfc

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    platform::mfc::AppMessageBoxRouter router;
    {
        std::lock_guard<std::mutex> lock(platform::mfc::State().lock);
        router = platform::mfc::State().router;
    }
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && router != nullptr)
        return router(pApp, lpszText, nType, nIDHelp);
    return platform::mfc::ShowMessageBox(nullptr, lpszText, AfxGetAppName(), nType, nIDHelp);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
    return AfxMessageBox(text.GetString(), nType, nIDHelp);
}
