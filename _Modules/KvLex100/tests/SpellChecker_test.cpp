/*
 * Checks the spelling engine's wrapper from its fixed language table, through the choice of a
 * language, to the words it accepts and the dictionary file it writes. Tests that need lexicons
 * first copy them into a scratch folder, then call Start, and then talk to the one shared checker
 * object. As that object outlives a single call, its language and words carry over until the next
 * Start or SetLanguage. SetLanguage unloads and reloads even when the code stays the same, and
 * unloading is what writes the user dictionary, so many tests call it just to force a save.
 */
#include "SpellChecker.h"

#include "SpellTestFolder.h"

#include <gtest/gtest.h>
#include <platform/kits/spell.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// Forwards to two static functions of the checker. PickDefault builds the MFC array from plain
// strings and returns an index into the codes as they were passed.
struct CSpellCheckerTestAccess {
    static LANGID LangId(const char* code) { return CSpellChecker::LanguageCodeToLangId(code); }
    static int PickDefault(LCID locale, const std::vector<const char*>& codes) {
        CStringArray list;
        for (const char* code : codes) list.Add(code);
        return CSpellChecker::PickDefaultLanguage(locale, list);
    }
};

namespace {

using lextest::Contains;
using lextest::Strings;

CSpellChecker& Speller() { return CSpellChecker::Get(); }

// Copies into standard strings so that whole lists can be compared and printed when they differ.
std::vector<std::string> Codes(const CStringArray& codes) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) out.emplace_back(codes[i]);
    return out;
}

// ---- The language table ----

TEST(LanguageTable, HasEveryLanguageInTableOrder) {
    int count = 0;
    const CSpellChecker::LANGUAGE* rows = CSpellChecker::GetLanguageTable(&count);
    // A wrong count has to end the test here, since the loop below indexes both arrays by it.
    ASSERT_EQ(count, 57);
    // Nearly alphabetical, but "sr" stands before "sp", so the table cannot be searched as if it
    // were sorted. The list of available languages comes out in this order too.
    const char* const order[] = {"af", "am", "ar", "be", "bg", "br", "ca", "cs", "da", "du", "el", "eo", "et", "eu",
                                 "fc", "fi", "fo", "fr", "ge", "gn", "go", "hr", "hu", "is", "it", "iw", "ji", "kl",
                                 "la", "lb", "lt", "lv", "ma", "mb", "mk", "mt", "nb", "nn", "pb", "pl", "po", "rm",
                                 "ro", "ru", "sc", "si", "sk", "sl", "sq", "sr", "sp", "sw", "tu", "uk", "xa", "xb",
                                 "xc"};
    for (int i = 0; i < count; ++i) EXPECT_STREQ(rows[i].szCode, order[i]) << i;
    EXPECT_STREQ(rows[1].szDisplayName, "American English");
    EXPECT_STREQ(rows[0].szResName, "AfrikaansStr");
    EXPECT_STREQ(CSpellChecker::FindLanguage("nb")->szDisplayName, "Norwegian (Bokmal)");
    EXPECT_STREQ(CSpellChecker::FindLanguage("lv")->szDisplayName, "Lativan");
}

TEST(LanguageTable, FindsCodesWithoutRegardToCase) {
    // The row found carries its own lower-case code, not the spelling that was asked for. Unknown,
    // empty and null codes all give null.
    EXPECT_STREQ(CSpellChecker::FindLanguage("GE")->szCode, "ge");
    EXPECT_STREQ(CSpellChecker::FindLanguage("Fc")->szCode, "fc");
    EXPECT_EQ(CSpellChecker::FindLanguage("zz"), nullptr);
    EXPECT_EQ(CSpellChecker::FindLanguage(""), nullptr);
    EXPECT_EQ(CSpellChecker::FindLanguage(nullptr), nullptr);
}

// One expected table row. The options stand in the order bOption2048, bOption4096, bOption80000.
struct RowCase {
    const char* code;
    // File names parted by commas without blanks. In the rows below the main lexicon is the last
    // name of this list.
    const char* lexicons;
    const char* mainLexicon;
    SHORT langId;
    SHORT options[3];
    SHORT charSet;
};

TEST(LanguageTable, RowsWithTheirOwnRules) {
    // "fc" and "fr" share files and language id and differ in the last switch alone. "nn" takes
    // its files from "ssceno" but its id from its own code. "la" and "ma" put their pair after the
    // American one, "lb" and "mb" after the British one, and these four have negative ids. 24941
    // is 97 * 256 + 109, the letters "a" and "m", the same value the common rule gives for "am".
    const RowCase cases[] = {
        {"am", "ssceam.tlx,ssceam2.clx", "ssceam2.clx", 24941, {0, 0, 1}, 1},
        {"fc", "sscefr.tlx,sscefr2.clx", "sscefr2.clx", SSCE_LANG_ID('f', 'r'), {1, 0, 0}, 1},
        {"fr", "sscefr.tlx,sscefr2.clx", "sscefr2.clx", SSCE_LANG_ID('f', 'r'), {1, 0, 1}, 1},
        {"it", "ssceit.tlx,ssceit2.clx", "ssceit2.clx", SSCE_LANG_ID('i', 't'), {1, 0, 1}, 1},
        {"nn", "ssceno.tlx,ssceno2.clx", "ssceno2.clx", SSCE_LANG_ID('n', 'n'), {0, 0, 1}, 1},
        {"la", "ssceam.tlx,ssceam2.clx,sscela.tlx,sscela2.clx", "sscela2.clx", -2, {0, 0, 1}, 1},
        {"lb", "sscebr.tlx,sscebr2.clx,sscelb.tlx,sscelb2.clx", "sscelb2.clx", -4, {0, 0, 1}, 1},
        {"ma", "ssceam.tlx,ssceam2.clx,sscema.tlx,sscema2.clx", "sscema2.clx", -1, {0, 0, 1}, 1},
        {"mb", "sscebr.tlx,sscebr2.clx,sscemb.tlx,sscemb2.clx", "sscemb2.clx", -3, {0, 0, 1}, 1},
        {"fi", "sscefi.tlx,sscefi2.clx", "sscefi2.clx", SSCE_LANG_ID('f', 'i'), {0, 1, 1}, 1},
        {"ge", "sscege.tlx,sscege2.clx", "sscege2.clx", SSCE_LANG_ID('g', 'e'), {0, 1, 1}, 1},
        {"gn", "sscegn.tlx,sscegn2.clx", "sscegn2.clx", SSCE_LANG_ID('g', 'n'), {0, 1, 1}, 1},
        {"go", "sscego.tlx,sscego2.clx", "sscego2.clx", SSCE_LANG_ID('g', 'o'), {0, 1, 1}, 1},
        {"xa", "sscexa.tlx,sscexa2.clx", "sscexa2.clx", SSCE_LANG_ANY, {0, 0, 1}, 1},
        {"xc", "sscexc.tlx,sscexc2.clx", "sscexc2.clx", SSCE_LANG_ANY, {0, 0, 1}, 1},
        {"ru", "ssceru.tlx,ssceru2.clx", "ssceru2.clx", SSCE_LANG_ID('r', 'u'), {0, 0, 1}, 5},
    };
    for (const RowCase& c : cases) {
        const CSpellChecker::LANGUAGE* row = CSpellChecker::FindLanguage(c.code);
        // Ends the test before the null row would be read.
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_STREQ(row->szLexicons, c.lexicons) << c.code;
        EXPECT_STREQ(row->szMainLexicon, c.mainLexicon) << c.code;
        EXPECT_EQ(row->nLangId, c.langId) << c.code;
        EXPECT_EQ(row->bOption2048, c.options[0]) << c.code;
        EXPECT_EQ(row->bOption4096, c.options[1]) << c.code;
        EXPECT_EQ(row->bOption80000, c.options[2]) << c.code;
        EXPECT_EQ(row->nCharSet, c.charSet) << c.code;
    }
}

// Every row not named above follows the common rules: its own pair of
// lexicons, its code as language id, switches 0, 0, 1, and the character
// set of its script.
TEST(LanguageTable, OtherRowsFollowTheCommonRules) {
    // Rows excused from the common rules for files, id and switches. Their character set is still
    // checked.
    const std::set<std::string> ownRules = {"fc", "fr", "it", "nn", "la", "lb", "ma", "mb",
                                            "fi", "ge", "gn", "go", "xa", "xb", "xc"};
    // A code in none of these sets is expected to have character set 1.
    const struct {
        SHORT charSet;
        std::set<std::string> codes;
    } charSets[] = {{2, {"cs", "hr", "hu", "pl", "ro", "sk", "sl"}},
                    {3, {"eo", "mt"}},
                    {4, {"et", "kl", "lt", "lv"}},
                    {5, {"be", "bg", "mk", "ru", "sr", "uk"}},
                    {6, {"ar"}},
                    {7, {"el"}},
                    {8, {"iw", "ji"}},
                    {9, {"tu"}}};
    int count = 0;
    const CSpellChecker::LANGUAGE* rows = CSpellChecker::GetLanguageTable(&count);
    for (int i = 0; i < count; ++i) {
        const CSpellChecker::LANGUAGE& row = rows[i];
        const std::string code = row.szCode;
        // For "ru" the loop finds the set of 5; "am" is in no set and keeps 1.
        SHORT charSet = 1;
        for (const auto& set : charSets)
            if (set.codes.count(code)) charSet = set.charSet;
        EXPECT_EQ(row.nCharSet, charSet) << code;
        // Has to come after the character set check, which holds for these rows as well.
        if (ownRules.count(code)) continue;
        // For "da" this is "ssceda.tlx,ssceda2.clx", with "ssceda2.clx" as the main lexicon.
        EXPECT_EQ(std::string(row.szLexicons), "ssce" + code + ".tlx,ssce" + code + "2.clx");
        EXPECT_EQ(std::string(row.szMainLexicon), "ssce" + code + "2.clx");
        EXPECT_EQ(row.nLangId, SSCE_LANG_ID(code[0], code[1])) << code;
        EXPECT_EQ(row.bOption2048, 0) << code;
        EXPECT_EQ(row.bOption4096, 0) << code;
        EXPECT_EQ(row.bOption80000, 1) << code;
    }
}

// ---- Windows languages and the default language ----

TEST(LanguageMap, GivesTheFirstWindowsLanguageOfTheEngineLanguage) {
    // Some codes map to a full language id with its region, as "am" to 0x0409; others to the bare
    // primary language, as "fr" to 0x000C. "hr" and "sr" share 0x001A, which is why they tie in
    // the next test. 0 stands for no Windows language, and an unknown or empty code gives the
    // same.
    const struct {
        const char* code;
        LANGID id;
    } cases[] = {
        {"am", 0x0409}, {"br", 0x0809}, {"ca", 0x1009}, {"fr", 0x000C}, {"fc", 0x000C}, {"sp", 0x000A},
        {"ge", 0x0007}, {"hr", 0x001A}, {"sr", 0x001A}, {"nb", 0x0414}, {"nn", 0x0814}, {"pb", 0x0416},
        {"po", 0x0816}, {"si", 0x0041}, {"uk", 0x0022}, {"AM", 0x0409}, {"gn", 0},      {"go", 0},
        {"la", 0},      {"mb", 0},      {"xa", 0},      {"af", 0},      {"zz", 0},      {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CSpellCheckerTestAccess::LangId(c.code), c.id) << c.code;
}

TEST(LanguageMap, PicksTheCodeThatSuitsTheLocale) {
    // The low ten bits of a locale's language are the primary language. 0x0C0C has 0x00C there,
    // French, so "fc" and "fr" both match and the first listed wins, at index 1. 0x1009 is English
    // like 0x0409 and 0x0809, but "ca" matches it in full and beats "am" and "br".
    const LCID us = 0x0409, uk = 0x0809, canada = 0x1009, german = 0x0407, croatian = 0x041A, serbian = 0x0C1A,
               japanese = 0x0411, canadianFrench = 0x0C0C;
    // Index 0 is also the answer for an empty list and when nothing scores, so a caller must know
    // that the list has entries before using it.
    const struct {
        LCID locale;
        std::vector<const char*> codes;
        int index;
    } cases[] = {
        {us, {}, 0},
        {us, {"br", "ge", "am"}, 2},
        {uk, {"am", "br"}, 1},
        {canada, {"am", "br", "ca"}, 2},
        {german, {"am", "ge", "gn", "go"}, 1},
        {german, {"gn", "go"}, 0},          // no Windows language: nothing scores
        {croatian, {"hr", "sr"}, 0},        // a tie at 10: the first listed
        {croatian, {"sr", "hr"}, 0},
        {serbian, {"hr", "sr"}, 0},
        {japanese, {"ge", "fr", "am"}, 2},  // only US English scores (1)
        {japanese, {"ge", "fr"}, 0},
        {canadianFrench, {"am", "fc", "fr"}, 1},
        {MAKELCID(0x0409, 1), {"br", "am"}, 1},  // the sort order does not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpellCheckerTestAccess::PickDefault(c.locale, c.codes), c.index) << std::hex << c.locale;
}

// ---- Available languages, choosing and storing the language ----

class SpellCheckerTest : public SpellTestFolder {};

// Availability is judged from the files present at the time of the call: lexicons copied in after
// Start show up in the second query.
TEST_F(SpellCheckerTest, LanguageIsAvailableExactlyWhenAllItsLexiconsAre) {
    InstallLanguages({"am", "ge"});
    CopyLexicons({"sscebr.tlx"});  // half of British English
    ASSERT_EQ(Start(), 1);
    CStringArray codes;
    int defaultIndex = -1;
    // The result is nonzero when at least one language is available. Both outputs may be null if
    // only that answer is wanted.
    EXPECT_NE(Speller().GetAvailableLanguages(&codes, &defaultIndex), 0);
    EXPECT_EQ(Codes(codes), (std::vector<std::string>{"am", "ge"}));
    EXPECT_EQ(defaultIndex, 0);

    // The legal and medical rows need the base pair and their own.
    CopyLexicons({"sscebr2.clx"});
    // The American pair is already installed, so these two files complete "la".
    std::ofstream(Path("lex/sscela.tlx")) << "#LID 24941\n";
    std::ofstream(Path("lex/sscela2.clx")) << "lawful\n";
    std::filesystem::create_directories(Path("lex/ssceit2.clx"));  // a folder is no lexicon
    std::ofstream(Path("lex/ssceit.tlx")) << "";
    // With a German locale the default is "ge", at index 2 of the four codes found.
    SetEnv("LC_ALL", "de_DE.UTF-8");
    // The same array is passed again and ends up with four codes, not six: it is emptied before it
    // is filled.
    EXPECT_NE(Speller().GetAvailableLanguages(&codes, &defaultIndex), 0);
    EXPECT_EQ(Codes(codes), (std::vector<std::string>{"am", "br", "ge", "la"}));
    EXPECT_EQ(defaultIndex, 2);
    EXPECT_NE(Speller().GetAvailableLanguages(nullptr, nullptr), 0);
}

TEST_F(SpellCheckerTest, EmptyCodeChoosesTheLocaleLanguageAutomatically) {
    // "br" is installed first, yet "am" is chosen below: the locale decides, not the order of
    // copying.
    InstallLanguages({"br", "am", "ge"});
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Speller().SetLanguage(""), 1);
    int automatic = -1;
    EXPECT_EQ(std::string(Speller().GetLanguage(&automatic)), "am");
    EXPECT_EQ(automatic, 1);
    // The empty code is stored, not the "am" it led to. Storing "am" would turn the automatic
    // choice into a fixed one.
    EXPECT_EQ(std::string(StoredLanguage()), "");

    // The upper-case code is accepted, but the table's lower-case form is what becomes active and
    // is stored.
    EXPECT_EQ(Speller().SetLanguage("GE"), 1);
    EXPECT_EQ(std::string(Speller().GetLanguage(&automatic)), "ge");
    EXPECT_EQ(automatic, 0);
    EXPECT_EQ(std::string(StoredLanguage()), "ge");
    EXPECT_EQ(std::string(Speller().GetLanguage(nullptr)), "ge");

    // The locale is looked up anew when the empty code is set, so the same call now gives British
    // English.
    SetEnv("LC_ALL", "en_GB.UTF-8");
    Speller().SetLanguage("");
    EXPECT_EQ(std::string(Speller().GetLanguage(&automatic)), "br");
    EXPECT_EQ(automatic, 1);
}

TEST_F(SpellCheckerTest, StoredLanguageWhoseLexiconsAreMissingFallsBackAndStaysStored) {
    InstallLanguages({"am", "ge"});
    // "fr" is a known code without installed files. Start then goes by the locale and reports the
    // choice as automatic, but leaves the stored code alone, so the user's wish is not lost.
    app.WriteProfileString("SpellCheck", "language", "fr");
    SetEnv("LC_ALL", "de_DE.UTF-8");
    ASSERT_EQ(Start(), 1);
    int automatic = 0;
    EXPECT_EQ(std::string(Speller().GetLanguage(&automatic)), "ge");
    EXPECT_EQ(automatic, 1);
    EXPECT_EQ(std::string(StoredLanguage()), "fr");

    // A stored choice that is installed is used as it stands.
    app.WriteProfileString("SpellCheck", "language", "am");
    // The stored code is read during Start; without a new one "ge" would stay active.
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(std::string(Speller().GetLanguage(&automatic)), "am");
    EXPECT_EQ(automatic, 0);
}

TEST_F(SpellCheckerTest, NoLanguageAvailableLeavesSpellingWithoutLexicons) {
    // "am" needs ssceam2.clx as well, and the other two files belong to no row of the table, so no
    // language is complete.
    CopyLexicons({"tech.tlx", "accent.tlx", "ssceam.tlx"});
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(std::string(Speller().GetLanguage(nullptr)), "");
    CStringArray codes;
    // Both outputs are set even when nothing is found: the old entry goes and the index changes
    // from -1 to 0. That 0 points to no entry here.
    codes.Add("stale");
    int defaultIndex = -1;
    EXPECT_EQ(Speller().GetAvailableLanguages(&codes, &defaultIndex), 0);
    EXPECT_EQ(codes.GetSize(), 0);
    EXPECT_EQ(defaultIndex, 0);
    bool thrown = false;
    // An uninstalled language is refused by an exception, thrown as a pointer in the MFC manner;
    // the catcher has to Delete it.
    try {
        Speller().SetLanguage("am");
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // Nothing is loaded, so nothing is saved over the user dictionary.
    Speller().AddWordToUserDict("zyxwq");
    EXPECT_FALSE(std::filesystem::exists(UserDict()));
}

TEST_F(SpellCheckerTest, MissingLexiconFolderMeansNoLanguage) {
    // This removes an empty folder only, so no lexicon may be installed before it.
    std::filesystem::remove(Path("lex"));
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(Speller().GetAvailableLanguages(nullptr, nullptr), 0);
    // With no lexicon loaded even an ordinary word is reported.
    EXPECT_NE(Speller().CheckWord("house"), 0u);
}

// ---- Checking words ----

TEST_F(SpellCheckerTest, ChecksWordsInEachLanguage) {
    InstallLanguages({"am", "ge", "fr"});
    ASSERT_EQ(Start(), 1);
    // Words are given as bytes in Windows-1252, so "\xE9" is one letter. Blanks, tabs and line
    // ends around a word are dropped before the check, and what is then empty or a single letter
    // passes unchecked.
    const struct {
        const char* language;
        const char* word;
        bool misspelled;
    } cases[] = {
        {"am", "receive", false},
        {"am", "recieve", true},
        {"am", "Receive", false},       // capital first letter
        {"am", "RECEIVE", false},
        {"am", "doesn't", false},       // with an apostrophe
        {"am", "doesn't'", true},
        {"am", "managment", true},
        {"am", "\tresume\r\n", false},  // trimmed
        {"am", "  recieve \r\n", true},
        {"am", "x", false},             // single letters are not checked
        {"am", " q ", false},
        {"am", "\t\r\n", false},
        {"am", "", false},
        {"am", "Lebenslauf", true},
        {"ge", "Lebenslauf", false},
        {"ge", "Bewerbung", false},
        {"ge", "Bewerbungg", true},
        {"ge", "receive", true},
        {"ge", "Arbeitszeugnis", false},
        {"ge", "Zeugnisvorlagenmappe", false},  // a compound no dictionary lists
        {"am", "Zeugnisvorlagenmappe", true},
        {"am", "team-player", false},
        {"fr", "caf\xE9", false},       // in Windows-1252
        {"fr", "cafe\xE9", true},
        {"fr", "l'exp\xE9rience", false},
        {"fr", "exp\xE9rience", false},
        {"fr", "bonjuor", true},
    };
    for (const auto& c : cases) {
        // Setting a language reloads its lexicons, so it is done only when the row's language
        // differs from the active one.
        if (std::string(Speller().GetLanguage(nullptr)) != c.language) Speller().SetLanguage(c.language);
        const CSpellChecker::RSLT_FLAGS result = Speller().CheckWord(c.word);
        EXPECT_EQ((result & SSCE_MISSPELLED_WORD_RSLT) != 0, c.misspelled) << c.language << " " << c.word;
        // For a correct word the misspelled bit being clear is not enough: no other result bit may
        // be set either.
        if (!c.misspelled) {
            EXPECT_EQ(result, 0u) << c.language << " " << c.word;
        }
    }
}

TEST_F(SpellCheckerTest, ChecksAStringFromTheCursorSkippingSingleCharacters) {
    InstallLanguages({"am"});
    ASSERT_EQ(Start(), 1);
    // "Experienced" takes 0..11 and the blank is at 11, so "managr" starts at 12 and ends before
    // 18.
    const char* text = "Experienced managr of a small team";
    long cursor = 0;
    // Filled beforehand to show that the call empties it when there is no replacement.
    CString replacement = "stale";
    EXPECT_NE(Speller().CheckString(text, cursor, replacement) & SSCE_MISSPELLED_WORD_RSLT, 0u);
    EXPECT_EQ(cursor, 12);
    EXPECT_EQ(std::string(replacement), "");
    // Going on from 18, just behind the bad word, the check passes the single "a" and finds
    // nothing more, which leaves the cursor at the end of the text, 34.
    cursor = 18;
    EXPECT_EQ(Speller().CheckString(text, cursor, replacement), 0u);
    EXPECT_EQ(cursor, static_cast<long>(strlen(text)));

    // A character between blanks is blanked out before the check.
    cursor = 0;
    EXPECT_EQ(Speller().CheckString("team \xF1 lead", cursor, replacement), 0u);
    cursor = 0;
    // Two letters are a word and not a single character, so "kq" is reported, at position 5.
    EXPECT_NE(Speller().CheckString("team kq lead", cursor, replacement), 0u);
    EXPECT_EQ(cursor, 5);
}

// ---- Suggestions ----

TEST_F(SpellCheckerTest, SuggestsCorrectionsInTheEnginesOrder) {
    InstallLanguages({"am"});
    ASSERT_EQ(Start(), 1);
    CStringList list;
    // An old entry that must be gone afterwards: the list is replaced, not added to.
    list.AddTail("stale");
    EXPECT_EQ(Speller().Suggest("recieve", list, CSpellChecker::DEFAULT_SUGGEST_DEPTH,
                                CSpellChecker::DEFAULT_SUGGESTIONS_NEEDED),
              0u);
    const std::vector<std::string> suggestions = Strings(list);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "receive");
    EXPECT_FALSE(Contains(suggestions, "stale"));

    // The list is the byte form read up to its empty string.
    std::vector<char> buffer;
    Speller().Suggest("recieve", buffer, 100, 10);
    std::vector<std::string> raw;
    // Each suggestion ends with a zero byte and an empty string ends the whole, so the walk steps
    // by the length plus one.
    for (const char* p = buffer.data(); *p; p += strlen(p) + 1) raw.emplace_back(p);
    EXPECT_EQ(raw, suggestions);
    // One block of 1024 bytes and 2 more; a short list fits in the first block.
    EXPECT_EQ(buffer.size(), 1026u);
}

TEST_F(SpellCheckerTest, SuggestionBufferGrowsUntilEverySuggestionFits) {
    InstallLanguages({"am"});
    // A long word that is close to many listed words.
    std::vector<std::string> words;
    // The base word has 38 letters, and each round changes one of them: i = 0 puts "a" in place 0,
    // and i = 38 returns to place 0 with "e". The 60 words all differ. With its zero byte each
    // takes 39 bytes, 2340 together, more than two blocks can hold.
    for (int i = 0; i < 60; ++i) {
        std::string word = "supercalifragilisticexpialidociousness";
        word[static_cast<size_t>(i % 38)] = static_cast<char>('a' + i / 38 + (i % 5));
        words.push_back(word);
    }
    ASSERT_EQ(Start(), 1);
    // The temporary lexicon makes these words known without touching the user dictionary.
    for (const std::string& word : words) Speller().AddWordToTmpLex(word.c_str());
    std::vector<char> buffer;
    CStringList list;
    Speller().Suggest("supercalifragilisticexpialidociousnes", list, 100, 100);
    Speller().Suggest("supercalifragilisticexpialidociousnes", buffer, 100, 100);
    size_t bytes = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) bytes += strlen(list.GetNext(pos)) + 1;
    // If the suggestions fitted in two blocks, the test would say little about growing, so it
    // stops here.
    ASSERT_GT(bytes, 2048u) << list.GetCount() << " suggestions";
    // One byte is added for the closing empty string, the sum is rounded up to whole blocks of
    // 1024, and 2 bytes come on top. 2340 bytes would give 3 blocks, 3074 in all.
    EXPECT_EQ(buffer.size(), ((bytes + 1 + 1023) / 1024) * 1024 + 2);
    const std::vector<std::string> suggestions = Strings(list);
    for (const std::string& word : words) EXPECT_TRUE(Contains(suggestions, word)) << word;
}

// ---- The temporary lexicon and the user dictionary ----

TEST_F(SpellCheckerTest, IgnoredWordsLastUntilTheHistoryIsCleared) {
    InstallLanguages({"am", "br"});
    ASSERT_EQ(Start(), 1);
    Speller().SetLanguage("am");
    ASSERT_NE(Speller().CheckWord("Kovalenko"), 0u);
    Speller().AddWordToTmpLex("Kovalenko");
    EXPECT_EQ(Speller().CheckWord("Kovalenko"), 0u);
    // Changing the language reloads the lexicons and saves the user dictionary, but the temporary
    // words stay until ClearHistory.
    Speller().SetLanguage("br");
    EXPECT_EQ(Speller().CheckWord("Kovalenko"), 0u);
    Speller().ClearHistory();
    EXPECT_NE(Speller().CheckWord("Kovalenko"), 0u);
    // The file may exist, since the switch above can write it; the ignored word must not be in it.
    EXPECT_FALSE(std::filesystem::exists(UserDict()) && Read(UserDict()).find("Kovalenko") != std::string::npos);
}

TEST_F(SpellCheckerTest, AddedWordsSurviveALanguageSwitchAndARestart) {
    InstallLanguages({"am", "ge"});
    ASSERT_EQ(Start(), 1);
    Speller().SetLanguage("am");
    ASSERT_NE(Speller().CheckWord("qwertz"), 0u);
    Speller().AddWordToUserDict("qwertz");
    EXPECT_EQ(Speller().CheckWord("qwertz"), 0u);
    // Adding a word changes memory only, and it is accepted at once.
    EXPECT_EQ(Read(UserDict()), "");  // written when unloaded

    // Leaving "am" saves the dictionary: each word followed by a comma, in the order of adding.
    // The same dictionary is then loaded for German, so the word is still known.
    Speller().SetLanguage("ge");
    EXPECT_EQ(Read(UserDict()), "qwertz,");
    EXPECT_EQ(Speller().CheckWord("qwertz"), 0u);
    Speller().AddWordToUserDict("Kovalenko");

    ASSERT_EQ(Start(), 1);  // saves and reloads, as a new run would
    EXPECT_EQ(Read(UserDict()), "qwertz,Kovalenko,");
    EXPECT_EQ(Speller().CheckWord("qwertz"), 0u);
    EXPECT_EQ(Speller().CheckWord("Kovalenko"), 0u);
    // Saving goes through a second file of this name, which must be gone once the save has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(UserDict() + ".new"));
}

TEST_F(SpellCheckerTest, EndOfTheProcessSavesTheUserDictionary) {
    InstallLanguages({"am"});
    std::ofstream(UserDict()) << "alphaq,";
    // The block runs in a child process, so its exit does not end the test run. Nothing in the
    // child sets a language after the word is added; the save has to come from the shutdown that
    // std::exit sets off. The parent then reads the file: the old word first, the new one after
    // it.
    EXPECT_EXIT(
        {
            Start();
            Speller().AddWordToUserDict("betaq");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read(UserDict()), "alphaq,betaq,");
}

TEST_F(SpellCheckerTest, DamagedUserDictionaryIsReadAsFarAsItGoesAndKept) {
    InstallLanguages({"am"});
    // Reading stops at an empty word, the ",," of the first file, or at a zero byte, as in the
    // second. A last word without its comma still counts, and an empty file loads nothing.
    const struct {
        std::string file;
        std::vector<const char*> loaded;
        std::vector<const char*> notLoaded;
    } cases[] = {
        {"alphaq,betaq,,gammaq,", {"alphaq", "betaq"}, {"gammaq"}},
        {[] {
             // The length is passed explicitly because the text holds a zero byte; built from the
             // pointer alone the string would end after "zorbq,".
             static const char bytes[] = "zorbq,\0\x01\xFF\x80junk,flimq,";
             return std::string(bytes, sizeof bytes - 1);
         }(),
         {"zorbq"},
         {"flimq"}},
        {"plainq,lastq", {"plainq", "lastq"}, {}},
        {"", {}, {"alphaq"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A file of its own for each case, so nothing saved by one is read by the next.
        const std::string dict = Path("dict" + std::to_string(++n) + ".u");
        std::ofstream(dict, std::ios::binary) << c.file;
        ASSERT_EQ(Start(dict), 1);
        Speller().SetLanguage("am");
        for (const char* word : c.loaded) EXPECT_EQ(Speller().CheckWord(word), 0u) << word;
        for (const char* word : c.notLoaded) EXPECT_NE(Speller().CheckWord(word), 0u) << word;
        // Forces the rewrite: the word is added and the language set again, which saves and
        // reloads the dictionary.
        Speller().AddWordToUserDict("deltaq");
        Speller().SetLanguage("am");
        // The words read, the new one, then what could not be read.
        std::string expected;
        for (const char* word : c.loaded) expected += std::string(word) + ",";
        expected += "deltaq,";
        // Finds where the unread rest begins. In "alphaq,betaq,,gammaq," the double comma is at
        // 12, so the rest starts at 13 with the second comma, and the file becomes
        // "alphaq,betaq,deltaq,,gammaq,". In the second file it starts at the zero byte itself. An
        // undamaged file has no rest and gets just the new word.
        const size_t unread = c.file.find(",,") != std::string::npos ? c.file.find(",,") + 1 : c.file.find('\0');
        if (unread != std::string::npos) expected += c.file.substr(unread);
        EXPECT_EQ(Read(dict), expected);
    }
}

TEST_F(SpellCheckerTest, FailedSaveLeavesTheOldDictionary) {
    InstallLanguages({"am"});
    std::ofstream(UserDict()) << "alphaq,";
    ASSERT_EQ(Start(), 1);
    Speller().AddWordToUserDict("betaq");
    // A folder with the name of the new file keeps it from being created, so the save fails before
    // the old dictionary is touched.
    std::filesystem::create_directories(UserDict() + ".new");  // the new file cannot be written
    // After the failed save the words are loaded again from the old file, so "betaq" is lost and
    // "alphaq" is still known.
    Speller().SetLanguage("am");
    EXPECT_EQ(Read(UserDict()), "alphaq,");
    EXPECT_NE(Speller().CheckWord("betaq"), 0u);
    EXPECT_EQ(Speller().CheckWord("alphaq"), 0u);
}

TEST_F(SpellCheckerTest, UnreadableUserDictionaryIsNeverWrittenOver) {
    InstallLanguages({"am"});
    // A folder in place of the dictionary cannot be read as a file. Added words still work in
    // memory, but the save must leave what is there alone.
    std::filesystem::create_directories(UserDict());
    ASSERT_EQ(Start(), 1);
    Speller().AddWordToUserDict("betaq");
    EXPECT_EQ(Speller().CheckWord("betaq"), 0u);
    Speller().SetLanguage("am");
    EXPECT_TRUE(std::filesystem::is_directory(UserDict()));
}

TEST_F(SpellCheckerTest, UserDictionaryInAMissingFolderLastsForTheRun) {
    InstallLanguages({"am"});
    ASSERT_EQ(Start(), 1);
    // Makes sure the folder is missing, whatever was there before.
    std::filesystem::remove_all(Path("elsewhere"));
    CSpellChecker::CONFIG config;
    config.strMainLexPath = Path("lex").c_str();
    config.strUserDictPath = Path("elsewhere/dict.u").c_str();  // a folder that is missing
    // A second Initialize moves the running checker to the new paths. A dictionary that cannot be
    // found is no error: the result is still 1.
    ASSERT_EQ(Speller().Initialize(config), 1);
    Speller().AddWordToUserDict("qwertz");
    EXPECT_EQ(Speller().CheckWord("qwertz"), 0u);
    Speller().SetLanguage("am");  // its save fails quietly
    // Saving does not create the missing folder. The reload then finds no file, so the added word
    // is unknown again.
    EXPECT_FALSE(std::filesystem::exists(Path("elsewhere")));
    EXPECT_NE(Speller().CheckWord("qwertz"), 0u);
}

}  // namespace
