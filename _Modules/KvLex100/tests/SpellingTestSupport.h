// The spell checker and thesaurus of the dialog tests: American, British
// English and German lexicons in the test's own folder, the thesaurus files
// of the data folder, the profile of a test application, American English
// in force, and no word ignored from an earlier test.
#pragma once
#include "SpellTestFolder.h"

#include <platform/test_paths.h>

#include <SpellChecker.h>
#include <Thesaurus.h>

#include <gtest/gtest.h>

namespace lextest {

class SpellingTest : public SpellTestFolder {
protected:
    void SetUp() override {
        SpellTestFolder::SetUp();
        InstallLanguages({"am", "br", "ge"});
        ASSERT_EQ(Start(), 1);
        // The thesaurus opens the files of the folder set here at its next
        // change of language.
        CThesaurus::SetMainThesaurusesPath(platform::testing::BuildPath("KVLEX100_DATA", "/thes").c_str());
        CSpellChecker::Get().SetLanguage("br");
        CThesaurus::Get();
        CSpellChecker::Get().SetLanguage("am");
        CThesaurus::Get();
        CSpellChecker::Get().ClearHistory();
    }
    void TearDown() override {
        CSpellChecker::Get().ClearHistory();
        // Other tests of this program start the spell checker once and
        // count on the lexicons of the data folder: the checker is left over
        // them, while the test's profile is still the one in use.
        CSpellChecker::CONFIG config;
        config.strMainLexPath = platform::testing::BuildPath("KVLEX100_DATA", "/lex").c_str();
        config.strUserDictPath = UserDict().c_str();
        CSpellChecker::Get().Initialize(config);
        SpellTestFolder::TearDown();
    }

    // The spelling language stored in the profile.
    std::string ProfileLanguage() { return std::string(StoredLanguage()); }
};

}  // namespace lextest
