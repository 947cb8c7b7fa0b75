// A spelling session over the lexicon files of the data folder.
#pragma once
#include <platform/kits/spell.h>

#include <platform/test_folder.h>
#include <platform/test_paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The bytes of a literal that holds zero bytes, without its own terminator.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class SpellSession : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        SSCE_SetCharSet(1);
        sid_ = SSCE_OpenSession();
        ASSERT_GE(sid_, 0);
    }
    void TearDown() override {
        SSCE_CloseSession(sid_);
        SSCE_SetCharSet(1);
        TestFolder::TearDown();
    }

    static std::string Lex(const std::string& name) {
        return std::string(platform::testing::BuildPath("CVDESK_TEST_DATA_DIR")) + "/lex/" + name;
    }
    // Opens lexicons of the data folder; each must open.
    void Open(std::initializer_list<const char*> names) {
        for (const char* n : names) ASSERT_GE(SSCE_OpenLex(sid_, Lex(n).c_str(), 0), 0) << n;
    }
    SHORT Temp() {
        SHORT id = SSCE_CreateLex(sid_, nullptr, SSCE_LANG_AMERICAN_ENGLISH);
        EXPECT_GE(id, 0);
        return id;
    }
    SHORT Check(const char* word) { return SSCE_CheckWord(sid_, word, nullptr, 0); }
    // The suggestions for a word with a buffer large enough.
    std::vector<std::string> Suggestions(const char* word, SHORT depth = 100) {
        std::vector<char> buf(64 * 1024);
        EXPECT_EQ(SSCE_Suggest(sid_, word, depth, buf.data(), static_cast<LONG>(buf.size()), nullptr, 0), 0);
        return Split(buf.data());
    }
    static std::vector<std::string> Split(const char* p) {
        std::vector<std::string> out;
        for (; *p; p += std::strlen(p) + 1) out.emplace_back(p);
        return out;
    }

    SHORT sid_ = -1;
};
