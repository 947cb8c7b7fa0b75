#include "render/FmtPage.h"
#include "wizard/AuditResults.h"

#include <platform/test_folder.h>

#include <TemplateMap.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The page's values in member order: paper width and height, left, right,
// top and bottom margin, heading width, line spacing.
using Values = std::array<int, 8>;

Values ValuesOf(const CFmtPage& page) {
    return {page.GetPaperWidth(), page.GetPaperHeight(), page.GetMarginLeft(), page.GetMarginRight(),
            page.GetMarginTop(),  page.GetMarginBottom(), page.GetHeadingWidth(), page.GetSpacing()};
}

void SetValues(CFmtPage& page, const Values& v) {
    page.SetPaperWidth(v[0]);
    page.SetPaperHeight(v[1]);
    page.SetMarginLeft(v[2]);
    page.SetMarginRight(v[3]);
    page.SetMarginTop(v[4]);
    page.SetMarginBottom(v[5]);
    page.SetHeadingWidth(v[6]);
    page.SetLineSpacing(v[7]);
}

Bytes Store(CFmtPage& page) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        page.Serialize(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The cause of the archive exception the load threw, -1 for none, -2 for
// another exception.
int Load(CFmtPage& page, Bytes bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    int cause = -1;
    try {
        page.Serialize(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    } catch (CException* e) {
        cause = -2;
        e->Delete();
    }
    ar.Abort();
    return cause;
}

// A property bag of integers only, in its saved form: bag version 1, an
// empty string part (version 2, no entries), the integers, no blobs.
Bytes IntBag(std::initializer_list<std::pair<WORD, DWORD>> entries) {
    Bytes b;
    auto word = [&](WORD w) {
        b.push_back(static_cast<BYTE>(w));
        b.push_back(static_cast<BYTE>(w >> 8));
    };
    word(1);
    word(2);
    word(0);
    word(static_cast<WORD>(entries.size()));
    for (const auto& [key, value] : entries) {
        word(key);
        word(static_cast<WORD>(value));
        word(static_cast<WORD>(value >> 16));
    }
    word(0);
    return b;
}

// Each test has WIN.INI of its own, so the country is the test's.
class FmtPageTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        SetEnv("CVDESK_WINDOWS_DIR", root_.c_str());
    }
    void SetCountry(const char* line) {
        std::ofstream(root_ + "/win.ini") << "[intl]\r\n" << (line ? line : "") << "\r\n";
    }
};

// Letter paper for the United States and Canada, A4 for every other
// country; one-inch margins, a 1.25-inch heading column, single spacing.
TEST_F(FmtPageTest, DefaultsByCountry) {
    const struct {
        const char* line;
        int width, height;
    } cases[] = {
        {nullptr, 12240, 15840},         {"iCountry=1", 12240, 15840}, {"iCountry=2", 12240, 15840},
        {"iCountry=0", 11907, 16839},    {"iCountry=44", 11907, 16839}, {"iCountry=49", 11907, 16839},
        {"iCountry=-1", 11907, 16839},
    };
    for (const auto& c : cases) {
        SetCountry(c.line);
        CFmtPage page(nullptr);
        EXPECT_EQ(ValuesOf(page), (Values{c.width, c.height, 1440, 1440, 1440, 1440, 1800, 1000}))
            << (c.line ? c.line : "no country");
    }
    // SetDefaults reads the country again and resets every value.
    SetCountry("iCountry=1");
    CFmtPage page(nullptr);
    SetValues(page, {1, 2, 3, 4, 5, 6, 7, 8});
    SetCountry("iCountry=33");
    page.SetDefaults();
    EXPECT_EQ(ValuesOf(page), (Values{11907, 16839, 1440, 1440, 1440, 1440, 1800, 1000}));
}

// The record is one bag of all nine keys; what is stored reads back,
// whatever the values (nothing is checked), over a page of other values.
TEST_F(FmtPageTest, RecordByteForByteAndRoundTrip) {
    SetCountry("iCountry=1");
    CFmtPage letter(nullptr);
    EXPECT_EQ(Store(letter), IntBag({{0, 1}, {1, 12240}, {2, 15840}, {3, 1440}, {4, 1440}, {5, 1440}, {6, 1440},
                                     {7, 1800}, {8, 1000}}));

    const Values stored[] = {
        {11907, 16839, 720, 900, 576, 575, 2880, 1500},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {-1, 70000, -1440, 2147483647, -2147483647 - 1, 1, 65535, -1000},
    };
    for (const Values& v : stored) {
        CFmtPage page(nullptr);
        SetValues(page, v);
        const Bytes bytes = Store(page);
        EXPECT_EQ(bytes, IntBag({{0, 1}, {1, DWORD(v[0])}, {2, DWORD(v[1])}, {3, DWORD(v[2])}, {4, DWORD(v[3])},
                                 {5, DWORD(v[4])}, {6, DWORD(v[5])}, {7, DWORD(v[6])}, {8, DWORD(v[7])}}));
        CFmtPage loaded(nullptr);
        SetValues(loaded, {9, 9, 9, 9, 9, 9, 9, 9});
        ASSERT_EQ(Load(loaded, bytes), -1);
        EXPECT_EQ(ValuesOf(loaded), v);
    }
}

// A key that is missing leaves its value as it was: a record without key
// 7 keeps the heading width of 1800; one with only the version changes
// nothing.
TEST_F(FmtPageTest, MissingKeysKeepTheirValues) {
    SetCountry("iCountry=49");
    CFmtPage page(nullptr);
    ASSERT_EQ(Load(page, IntBag({{0, 1}, {1, 12240}, {2, 15840}, {3, 720}, {4, 720}, {5, 1080}, {6, 1080},
                                 {8, 1200}})),
              -1);
    EXPECT_EQ(ValuesOf(page), (Values{12240, 15840, 720, 720, 1080, 1080, 1800, 1200}));

    CFmtPage other(nullptr);
    ASSERT_EQ(Load(other, IntBag({{0, 1}})), -1);
    EXPECT_EQ(ValuesOf(other), (Values{11907, 16839, 1440, 1440, 1440, 1440, 1800, 1000}));
}

// A record of another version, or none, stops the load with the generic
// archive exception; so does a damaged bag.  Either way the page keeps
// every value it had.
TEST_F(FmtPageTest, RefusedRecordsChangeNothing) {
    SetCountry("iCountry=1");
    const Bytes whole = IntBag({{0, 1}, {1, 100}, {3, 200}});
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 2", IntBag({{0, 2}, {1, 100}})},
        {"version 0", IntBag({{0, 0}, {1, 100}})},
        {"no version", IntBag({{1, 100}, {3, 200}})},
    };
    for (const auto& c : cases) {
        CFmtPage page(nullptr);
        EXPECT_EQ(Load(page, c.bytes), CArchiveException::genericException) << c.name;
        EXPECT_EQ(ValuesOf(page), (Values{12240, 15840, 1440, 1440, 1440, 1440, 1800, 1000})) << c.name;
    }
    for (size_t n = 0; n < whole.size(); ++n) {
        CFmtPage page(nullptr);
        EXPECT_NE(Load(page, Bytes(whole.begin(), whole.begin() + n)), -1) << n << " bytes";
        EXPECT_EQ(page.GetPaperWidth(), 12240) << n << " bytes";
        EXPECT_EQ(page.GetMarginLeft(), 1440) << n << " bytes";
    }
}

// The old format record's first 16 bytes: paper and margins as they stand
// (unsigned words), the heading width as the heading position less the
// left margin, the spacing in tenths times 10; the rest is not read.
TEST_F(FmtPageTest, ReadsTheOldFormatRecord) {
    const struct {
        std::array<WORD, 8> words;
        Values values;
    } cases[] = {
        {{12240, 15840, 1440, 1440, 1440, 1440, 3240, 100}, {12240, 15840, 1440, 1440, 1440, 1440, 1800, 1000}},
        {{11907, 16839, 720, 1080, 360, 500, 720, 15}, {11907, 16839, 720, 1080, 360, 500, 0, 150}},
        {{40000, 65535, 2000, 0, 0, 0, 1000, 0}, {40000, 65535, 2000, 0, 0, 0, -1000, 0}},
    };
    for (const auto& c : cases) {
        Bytes record(586, 0xEE);  // bytes that are not read
        for (size_t i = 0; i < c.words.size(); ++i) {
            record[2 * i] = static_cast<BYTE>(c.words[i]);
            record[2 * i + 1] = static_cast<BYTE>(c.words[i] >> 8);
        }
        CFmtPage page(nullptr);
        page.ReadVersion1(reinterpret_cast<const RECORDFORMAT*>(record.data()));
        EXPECT_EQ(ValuesOf(page), c.values);
    }
    CFmtPage page(nullptr);
    const Values before = ValuesOf(page);
    page.ReadVersion1(nullptr);
    EXPECT_EQ(ValuesOf(page), before);
}

// The rectangles, Copy, and the RTF page words.
TEST_F(FmtPageTest, RectanglesCopyAndRtfWords) {
    CFmtPage page(nullptr);
    SetValues(page, {12240, 15840, 1080, 720, 1440, 360, 2000, 1250});
    EXPECT_EQ(page.GetPaperRect(), CRect(0, 0, 12240, 15840));
    EXPECT_EQ(page.GetPrintableRect(), CRect(1080, 1440, 11520, 15480));

    CCmdTarget target;
    CFmtPage copy(&target);
    copy.Copy(page);
    EXPECT_EQ(ValuesOf(copy), ValuesOf(page));
    EXPECT_EQ(copy.GetOwner(), &target) << "the owner stays";

    const char* words = "\\paperw12240\\paperh15840\\margl1080\\margr720\\margt1440\\margb360";
    std::ostringstream out;
    page.WriteRtfPageWords(out);
    EXPECT_EQ(out.str(), words);
    std::stringstream both;
    page.WriteRtfPageWords(both);
    EXPECT_EQ(both.str(), words);
}

// The audit: a resume (a document of the resume template) gets the "RP"
// rules, anything else the "LP" rules; only broken rules stay in the
// findings, as warnings whose texts are the value and the limit (or the
// two margins) in inches.
class FmtPageAuditTest : public FmtPageTest {
protected:
    void SetUp() override {
        FmtPageTest::SetUp();
        SetCountry("iCountry=1");
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, &resumeTemplate_);
        resumeTemplate_.AddDocument(&resume_);
        letterTemplate_.AddDocument(&letter_);
    }
    void TearDown() override {
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, nullptr);
        FmtPageTest::TearDown();
    }

    using Finding = std::vector<std::string>;  // key, then the arguments
    static std::vector<Finding> Audit(const CFmtPage& page) {
        CAuditResults results;
        page.Audit(results);
        std::vector<Finding> findings;
        for (POSITION pos = results.GetHeadPosition(); pos != nullptr;) {
            const CAuditorResult* result = results.GetNext(pos);
            EXPECT_EQ(result->GetKind(), CAuditorResult::WARNING);
            Finding f{std::string(result->GetKey())};
            for (int i = 0; i < result->GetArgCount(); ++i) f.emplace_back(result->GetArg(i));
            findings.push_back(f);
        }
        return findings;
    }

    CMultiDocTemplate resumeTemplate_{3990, nullptr, nullptr, nullptr};
    CMultiDocTemplate letterTemplate_{3991, nullptr, nullptr, nullptr};
    CDocument resume_;
    CDocument letter_;
};

TEST_F(FmtPageAuditTest, MarginAndHeadingRules) {
    using F = std::vector<Finding>;
    const struct {
        const char* name;
        Values values;
        F resumeFindings;
    } cases[] = {
        {"defaults", {12240, 15840, 1440, 1440, 1440, 1440, 1800, 1000}, {}},
        {"0.4 inch is kept", {12240, 15840, 576, 576, 576, 576, 576, 1000}, {}},
        {"2 inches are kept", {12240, 15840, 2880, 2880, 2880, 2880, 2880, 1000}, {}},
        // 575 twips are 0.3993 inches, which show two decimals.
        {"a twip under 0.4", {12240, 15840, 575, 576, 1440, 1440, 1800, 1000},
         {{"RPMIL", "0.40\"", "0.4\""}, {"RPMH", "0.40\"", "0.4\""}}},
        {"a twip apart", {12240, 15840, 1440, 1441, 1440, 1440, 1800, 1000}, {{"RPMH", "1\"", "1\""}}},
        {"everything too wide",
         {12240, 15840, 3240, 3600, 2890, 4320, 2900, 1000},
         {{"RPIMA", "2.01\"", "2\""},
          {"RPMAB", "3\"", "2\""},
          {"RPMAL", "2.25\"", "2\""},
          {"RPMAR", "2.5\"", "2\""},
          {"RPMAT", "2.01\"", "2\""},
          {"RPMH", "2.25\"", "2.5\""},
          {"RPMV", "2.01\"", "3\""}}},
        {"everything too narrow",
         {12240, 15840, 0, 360, 144, 288, 100, 1000},
         {{"RPIMI", "0.07\"", "0.4\""},
          {"RPMIB", "0.2\"", "0.4\""},
          {"RPMIL", "0\"", "0.4\""},
          {"RPMIR", "0.25\"", "0.4\""},
          {"RPMIT", "0.1\"", "0.4\""},
          {"RPMH", "0\"", "0.25\""},
          {"RPMV", "0.1\"", "0.2\""}}},
        {"negative values", {12240, 15840, -720, -720, 1440, 1440, -1440, 1000},
         {{"RPIMI", "-1\"", "0.4\""}, {"RPMIL", "-0.5\"", "0.4\""}, {"RPMIR", "-0.5\"", "0.4\""}}},
    };
    for (const auto& c : cases) {
        // The same page audited as a resume, as a letter and without owner.
        F letterFindings = c.resumeFindings;
        for (Finding& f : letterFindings) f[0][0] = 'L';
        for (CCmdTarget* owner : {static_cast<CCmdTarget*>(&resume_), static_cast<CCmdTarget*>(&letter_),
                                  static_cast<CCmdTarget*>(nullptr)}) {
            CFmtPage page(owner);
            SetValues(page, c.values);
            EXPECT_EQ(Audit(page), owner == &resume_ ? c.resumeFindings : letterFindings)
                << c.name << (owner == &resume_ ? " (resume)" : " (letter)");
        }
    }
}

}  // namespace
