// Test support of the background checkers: an editor link over a string
// that records its marks and calls, and the spell checker started once
// with the real American English dictionary.
#pragma once
#include <gtest/gtest.h>

#include <platform/registry_testing.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "LinkSpellchecker.h"
#include "SpellChecker.h"
#include "Thesaurus.h"

namespace lexbg {

// Starts the spell checker (with a user dictionary and a registry of the
// tests' own; other tests may have started it over other lexicons), selects
// American English and points the thesaurus at the data folder, before a
// test could load it without.  The folder goes when the process ends.
inline void UseAmericanEnglish() {
    static const platform::testing::ScratchFolder scratch("kvlex-bg");
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = scratch.Path();
        std::filesystem::create_directories(path / "registry");
        if (std::getenv("CVDESK_REGISTRY_DIR") == nullptr) {
            ::setenv("CVDESK_REGISTRY_DIR", (path / "registry").c_str(), 1);
            PlatformRegistryReset();
        }
        return path;
    }();
    CThesaurus::SetMainThesaurusesPath(platform::testing::BuildPath("KVLEX100_DATA", "/thes").c_str());
    CSpellChecker::CONFIG config;
    config.strMainLexPath = platform::testing::BuildPath("KVLEX100_DATA", "/lex").c_str();
    config.strUserDictPath = (folder / "dict.u").c_str();
    ASSERT_NE(CSpellChecker::Get().Initialize(config), 0);
    CSpellChecker::Get().SetLanguage("am");
    CSpellChecker::Get().ClearHistory();
}

struct MarkCall {
    int start;
    int end;
    bool mark;
    bool operator==(const MarkCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const MarkCall& c) {
    return os << "{" << c.start << "," << c.end << "," << (c.mark ? "mark" : "clear") << "}";
}

// An editor over a string.  Marks are kept per character; every MarkText is
// recorded.  It may be called from the background worker, so it locks.
class FakeLink : public CLinkSpellcheckerToEditor {
public:
    explicit FakeLink(const std::string& text = "") { SetText(text); }

    void SetText(const std::string& text) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_text = text;
        m_marks.assign(text.size(), false);
    }
    // The text after an edit: the characters keep their marks and new ones
    // take the mark of the one before, as typed text takes its format.
    void EditText(const std::string& text) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_text = text;
        const bool last = !m_marks.empty() && m_marks.back();
        m_marks.resize(text.size(), last);
    }
    void SetSel(int start, int end) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sel = {start, end};
    }
    std::vector<MarkCall> Calls() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_calls;
    }
    void ClearCalls() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.clear();
    }
    // The marked words, as "start-end" runs of marked characters.
    std::vector<std::string> MarkedWords() {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::string> words;
        for (size_t i = 0; i < m_marks.size();) {
            if (!m_marks[i]) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < m_marks.size() && m_marks[j]) ++j;
            words.push_back(m_text.substr(i, j - i));
            i = j;
        }
        return words;
    }
    int GetTextCount() const { return m_getText; }
    // Every call from now on counts as a call after the owner let go.
    void Close() { m_closed = true; }
    int CallsAfterClose() const { return m_afterClose; }
    // Runs inside GetText, unlocked, on the caller's thread.
    void OnGetText(std::function<void()> hook) { m_onGetText = std::move(hook); }
    std::string Text() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_text;
    }
    DWORD NotifyMask() const { return m_mask; }

    void DeselectAll() override { Count(); }
    void GetSel(CHARRANGE& range) override {
        Count();
        std::lock_guard<std::mutex> hold(m_lock);
        range = m_sel;
    }
    void GetText(CString& text) override {
        Count();
        ++m_getText;
        if (m_onGetText) m_onGetText();
        std::lock_guard<std::mutex> hold(m_lock);
        text = CString(m_text.c_str(), static_cast<int>(m_text.size()));
    }
    void MarkText(int start, int end, bool mark) override {
        Count();
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back({start, end, mark});
        for (int i = start; i < end && i < static_cast<int>(m_marks.size()); ++i) m_marks[i] = mark;
    }
    bool IsMarked(int start, int end) override {
        Count();
        std::lock_guard<std::mutex> hold(m_lock);
        for (int i = start; i < end && i < static_cast<int>(m_marks.size()); ++i)
            if (m_marks[i]) return true;
        return false;
    }
    bool Replace(int start, int end, const char* text) override {
        Count();
        std::lock_guard<std::mutex> hold(m_lock);
        m_text.replace(start, end - start, text);
        m_marks.assign(m_text.size(), false);
        const int length = static_cast<int>(std::string(text).size());
        m_sel = {start, start + length};
        return true;
    }
    void EnableNotify(DWORD mask) override {
        Count();
        m_mask |= mask;
    }
    void DisableNotify(DWORD mask) override {
        Count();
        m_mask &= ~mask;
    }

private:
    void Count() {
        if (m_closed) ++m_afterClose;
    }

    std::mutex m_lock;
    std::string m_text;
    std::vector<bool> m_marks;
    CHARRANGE m_sel{0, 0};
    std::vector<MarkCall> m_calls;
    std::atomic<int> m_getText{0};
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_afterClose{0};
    std::atomic<DWORD> m_mask{0};
    std::function<void()> m_onGetText;
};

// Waits (pumping nothing) until the condition holds or 10 s have passed.
inline bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace lexbg
