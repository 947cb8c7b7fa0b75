// What the spell checker's and the thesaurus's tests share: a fresh folder
// with a copy of the chosen lexicons of the data folder, a user dictionary
// beside it, the profile of a test application, and the spell checker
// started over them.
#pragma once
#include "SpellChecker.h"

#include <afxwin.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace lextest {

// The strings of a list, in order.
inline std::vector<std::string> Strings(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.emplace_back(list.GetNext(pos));
    return out;
}

inline bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace lextest

class SpellTestFolder : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        SetEnv("CVDESK_REGISTRY_DIR", Path("registry").c_str());
        SetEnv("LC_ALL", "en_US.UTF-8");
        app.SetRegistryKey("KvLex Test");
        std::filesystem::create_directories(Path("lex"));
    }

    static std::string DataPath(const std::string& name) {
        return std::string(platform::testing::BuildPath("KVLEX100_DATA")) + "/" + name;
    }

    // Copies lexicons of the data folder into the test's lexicon folder.
    void CopyLexicons(std::initializer_list<const char*> names) const {
        for (const char* name : names)
            std::filesystem::copy_file(DataPath(std::string("lex/") + name), Path(std::string("lex/") + name),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The shared lexicons and the pairs of the languages given (by code).
    void InstallLanguages(std::initializer_list<const char*> codes) const {
        CopyLexicons({"tech.tlx", "accent.tlx"});
        for (const char* code : codes) {
            const std::string c(code);
            CopyLexicons({("ssce" + c + ".tlx").c_str(), ("ssce" + c + "2.clx").c_str()});
        }
    }

    std::string UserDict() const { return Path("dict.u"); }

    // Starts the spell checker over the test's folder, as the program does.
    int Start() { return Start(UserDict()); }
    int Start(const std::string& userDict) {
        CSpellChecker::CONFIG config;
        config.strMainLexPath = (Path("lex") + "\\").c_str();
        config.strUserDictPath = userDict.c_str();
        return CSpellChecker::Get().Initialize(config);
    }

    CString StoredLanguage() { return app.GetProfileString("SpellCheck", "language", "<none>"); }

    CWinApp app{"KvLex Test"};
};
