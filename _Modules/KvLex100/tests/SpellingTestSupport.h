// The spell checker of the dialog tests: the lexicons of the data folder,
// a user dictionary of the test run's own, American English, and a clean
// list of ignored words for every test.
#pragma once
#include <SpellChecker.h>
#include <Thesaurus.h>

#include <afxwin.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lextest {

inline std::string RunFolder() {
    static const std::string folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kvlex100_dialogs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

inline void StartSpellChecker(const std::string& lexFolder = KVLEX100_DATA "/lex") {
    CSpellChecker::CONFIG config;
    config.strMainLexPath = lexFolder.c_str();
    config.strUserDictPath = (RunFolder() + "/dict.u").c_str();
    CSpellChecker::Get().Initialize(config);
}

// The spelling language stored in the application's profile.
inline std::string ProfileLanguage() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? std::string(app->GetProfileString("SpellCheck", "language", "")) : "(no application)";
}

class SpellingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetAppName("Test Application");
        StartSpellChecker();
        CSpellChecker::Get().SetLanguage("am");
        CSpellChecker::Get().ClearHistory();
        CThesaurus::SetMainThesaurusesPath(KVLEX100_DATA "/thes");
    }
    void TearDown() override {
        CSpellChecker::Get().ClearHistory();
        AfxSetAppName(nullptr);
    }
};

}  // namespace lextest
