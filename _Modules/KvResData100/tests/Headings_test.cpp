// The heading format's saved form and old format, the insert-heading menu
// item by item, and the letter greeting style.
#include <FmtHeadings.h>
#include <LetterGreetingStyle.h>
#include <MenuInsertHeading.h>
#include <RTFEngine.h>
#include <RTFPlus.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "RichTextTestSupport.h"

namespace {

using namespace archive_bytes;

// The heading format as its bag of integers.
Bytes HeadingsBag(std::initializer_list<std::pair<WORD, DWORD>> entries) { return Builder().IntBag(entries); }

TEST(FmtHeadings, SavedFormByteForByte) {
    struct Row {
        CFmtHeadings::Separator separator;
        BOOL chronological;
    } rows[] = {
        {CFmtHeadings::SEPARATOR_COLON, TRUE},
        {CFmtHeadings::SEPARATOR_NONE, FALSE},
        {CFmtHeadings::SEPARATOR_SPACE_COLON, TRUE},
    };
    for (const Row& r : rows) {
        CFmtHeadings headings;
        headings.SetSeparator(r.separator);
        headings.SetChronological(r.chronological);
        const Bytes expected = HeadingsBag({{0, 1}, {1, (DWORD)r.separator}, {2, (DWORD)r.chronological}});
        EXPECT_EQ(Store(headings), expected) << r.separator;

        CFmtHeadings loaded;
        loaded.SetSeparator(CFmtHeadings::SEPARATOR_COLON);
        loaded.SetChronological(!r.chronological);
        ASSERT_EQ(Load(loaded, expected), kLoaded);
        EXPECT_EQ(loaded.GetSeparator(), r.separator);
        EXPECT_EQ(loaded.GetChronological(), r.chronological);
    }
    // The defaults: 28 bytes, colon and chronological.
    CFmtHeadings defaults;
    EXPECT_EQ(Store(defaults), (Bytes{1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0,
                                      2, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(FmtHeadings, AbsentKeysKeepTheMembers) {
    CFmtHeadings headings;
    ASSERT_EQ(Load(headings, HeadingsBag({{0, 1}})), kLoaded);
    EXPECT_EQ(headings.GetSeparator(), CFmtHeadings::SEPARATOR_COLON);
    EXPECT_TRUE(headings.GetChronological());

    headings.SetSeparator(CFmtHeadings::SEPARATOR_NONE);
    ASSERT_EQ(Load(headings, HeadingsBag({{0, 1}, {2, 0}})), kLoaded);
    EXPECT_EQ(headings.GetSeparator(), CFmtHeadings::SEPARATOR_NONE);
    EXPECT_FALSE(headings.GetChronological());
}

TEST(FmtHeadings, DamagedRecordsAreRefusedAndChangeNothing) {
    const Bytes whole = HeadingsBag({{0, 1}, {1, 2}, {2, 0}});
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"version 2", HeadingsBag({{0, 2}, {1, 2}, {2, 0}})},
        {"version 0", HeadingsBag({{0, 0}, {1, 2}, {2, 0}})},
        {"no version", HeadingsBag({{1, 2}, {2, 0}})},
        {"separator 3", HeadingsBag({{0, 1}, {1, 3}, {2, 0}})},
        {"separator -1", HeadingsBag({{0, 1}, {1, 0xFFFFFFFF}, {2, 0}})},
        {"bag version 2", Builder().Word(2).Raw(Bytes(whole.begin() + 2, whole.end()))},
    };
    for (const Bytes& cut : Truncations(whole)) cases.emplace_back("cut at " + std::to_string(cut.size()), cut);
    for (const auto& [name, bytes] : cases) {
        CFmtHeadings headings;
        const int cause = Load(headings, bytes);
        EXPECT_TRUE(cause == CArchiveException::genericException || cause == CArchiveException::endOfFile)
            << name << ": " << cause;
        EXPECT_EQ(headings.GetSeparator(), CFmtHeadings::SEPARATOR_COLON) << name;
        EXPECT_TRUE(headings.GetChronological()) << name;
    }
}

TEST(FmtHeadings, OldRecordSwitchAndCopies) {
    std::vector<BYTE> record(600, 0xEE);
    struct Row {
        BYTE low, high;
        BOOL chronological;
    } rows[] = {{0, 0, TRUE}, {1, 0, FALSE}, {0, 1, FALSE}};
    for (const Row& r : rows) {
        record[584] = r.low;
        record[585] = r.high;
        CFmtHeadings headings;
        headings.SetSeparator(CFmtHeadings::SEPARATOR_NONE);
        headings.SetChronological(!r.chronological);
        headings.ReadVersion1(reinterpret_cast<const RECORDFORMAT*>(record.data()));
        EXPECT_EQ(headings.GetChronological(), r.chronological) << (int)r.low << " " << (int)r.high;
        EXPECT_EQ(headings.GetSeparator(), CFmtHeadings::SEPARATOR_NONE);
    }

    CFmtHeadings original;
    original.SetSeparator(CFmtHeadings::SEPARATOR_SPACE_COLON);
    original.SetChronological(FALSE);
    CFmtHeadings copy(original);
    CFmtHeadings assigned;
    assigned = original;
    for (const CFmtHeadings* h : {&copy, &assigned}) {
        EXPECT_EQ(h->GetSeparator(), CFmtHeadings::SEPARATOR_SPACE_COLON);
        EXPECT_FALSE(h->GetChronological());
    }
}

struct MenuItem {
    UINT id;
    std::string text;
};

std::vector<MenuItem> Items(const CMenu& menu) {
    std::vector<MenuItem> items;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back({menu.GetMenuItemID((int)i), std::string(text)});
    }
    return items;
}

bool operator==(const MenuItem& a, const MenuItem& b) { return a.id == b.id && a.text == b.text; }
void PrintTo(const MenuItem& item, std::ostream* os) { *os << item.id << " \"" << item.text << "\""; }

TEST(MenuInsertHeading, GroupsAndItemsInOrder) {
    CMenuInsertHeading menu;
    ASSERT_TRUE(menu.Create(5000));
    const std::vector<std::string> titles = {"&Commonly-used headings", "&Functional resume headings",
                                             "&Specialty headings", "&Other (generic format)"};
    const std::vector<MenuItem> groups[4] = {
        {{5000, "Name"}, {5001, "Objective"}, {5003, "Experience"}, {5006, "Education"}, {5019, "References"}},
        {{5004, "Accomplishments"}, {5005, "Employment"}},
        {{5007, "Personal"}, {5014, "Publications"}, {5010, "Languages"}, {5021, "Apprenticeship"},
         {5020, "Curriculum Vitae"}},
        {{5002, "Highlights"}, {5008, "Affiliations"}, {5009, "Community"}, {5011, "Hobbies"}, {5012, "Military"},
         {5013, "License"}, {5015, "Awards"}, {5016, "Security"}, {5017, "Testimonials"}, {5028, "Keywords"},
         {5018, "Other"}},
    };
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    for (int g = 0; g < 4; ++g) {
        CString title;
        menu.GetMenuString((UINT)g, title, MF_BYPOSITION);
        EXPECT_EQ(std::string(title), titles[g]);
        EXPECT_EQ(menu.GetMenuItemID(g), (UINT)-1) << "group " << g << " is a submenu";
        CMenu* sub = menu.GetSubMenu(g);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(Items(*sub), groups[g]) << "group " << g;
    }
}

TEST(MenuInsertHeading, RebuildingAndDestroyingFreeEveryMenu) {
    HMENU first = nullptr;
    HMENU firstGroup = nullptr;
    {
        CMenuInsertHeading menu;
        ASSERT_TRUE(menu.Create(100));
        first = menu.m_hMenu;
        firstGroup = ::GetSubMenu(first, 0);
        ASSERT_TRUE(menu.Create(200));
        EXPECT_FALSE(::IsMenu(first));
        EXPECT_FALSE(::IsMenu(firstGroup));
        EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemID(0), 204u);
        first = menu.m_hMenu;
        firstGroup = ::GetSubMenu(first, 3);
    }
    EXPECT_FALSE(::IsMenu(first));
    EXPECT_FALSE(::IsMenu(firstGroup));
}

void ExpectClearedGreeting(const CLetterGreetingStyle& style) {
    EXPECT_EQ(style.GetGreetingStyle(), CLetterGreetingStyle::GREETING_TITLE_LAST);
    const CKvCharFormat2 cf = style.GetCharFormat();
    EXPECT_EQ(cf.GetFaceName().GetString(), CString("Arial"));
    EXPECT_EQ(cf.GetHeight().GetValue(), 220);
    EXPECT_FALSE(cf.GetBold().IsDefined());
}

TEST(LetterGreetingStyle, ClearedStatePatternsAndCopies) {
    CLetterGreetingStyle style;
    ExpectClearedGreeting(style);

    CStringArray depictions;
    depictions.Add("left over");
    CLetterGreetingStyle::GetStyleDepictions(&depictions);
    ASSERT_EQ(depictions.GetSize(), 4);
    const char* patterns[] = {"<title> <last>", "<title> <first> <last>", "<first>", "<position>"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ((LPCSTR)depictions[i], patterns[i]);

    CKvCharFormat2 bold;
    bold.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    style.SetGreetingStyle(CLetterGreetingStyle::GREETING_POSITION);
    style.SetCharFormat(bold);
    CLetterGreetingStyle copy(style);
    CLetterGreetingStyle assigned;
    assigned = style;
    for (const CLetterGreetingStyle* s : {&copy, &assigned}) {
        EXPECT_EQ(s->GetGreetingStyle(), CLetterGreetingStyle::GREETING_POSITION);
        EXPECT_TRUE(s->GetCharFormat().GetBold().GetValue());
        EXPECT_FALSE(s->GetCharFormat().GetFaceName().IsDefined());
    }
    style.Clear();
    ExpectClearedGreeting(style);
}

class LetterGreetingRTF : public RichTextTest {};

TEST_F(LetterGreetingRTF, EveryStyleSurvivesItsRTF) {
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        CLetterGreetingStyle style;
        style.SetGreetingStyle((CLetterGreetingStyle::GREETING_STYLE)n);
        CKvCharFormat2 cf = style.GetCharFormat();
        cf.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(n == 2));
        style.SetCharFormat(cf);
        const CString rtf = style.GetAsRTF();
        EXPECT_EQ(CRTFEngine::RTFToASCII(rtf), CString(std::to_string(n).c_str()));

        CLetterGreetingStyle read;
        read.SetGreetingStyle(CLetterGreetingStyle::GREETING_FIRST);
        read.SetFromRTF(rtf);
        EXPECT_EQ(read.GetGreetingStyle(), n);
        const CKvCharFormat2 readCF = read.GetCharFormat();
        EXPECT_TRUE(readCF.GetBold().IsDefined());
        EXPECT_EQ(readCF.GetBold().GetValue(), n == 2);
        EXPECT_EQ(readCF.GetHeight().GetValue(), 220);
    }
}

TEST_F(LetterGreetingRTF, TextWithoutAPatternNumberGivesTheFirstPattern) {
    struct Row {
        const char* text;
        int style;
    } rows[] = {{"Dear", 0}, {"3 Sirs", 3}, {"  1", 1}, {"7", 0}, {"-1", 0}, {"99999999999", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CRTFPlus value;
        value.SetASCII(r.text);
        CLetterGreetingStyle style;
        style.SetGreetingStyle(CLetterGreetingStyle::GREETING_FIRST);
        style.SetFromRTF(value.GetRTF());
        EXPECT_EQ(style.GetGreetingStyle(), r.style);
    }
    CLetterGreetingStyle style;
    style.SetGreetingStyle(CLetterGreetingStyle::GREETING_FIRST);
    CKvCharFormat2 bold;
    bold.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    style.SetCharFormat(bold);
    style.SetFromRTF("");
    ExpectClearedGreeting(style);
    style.SetGreetingStyle(CLetterGreetingStyle::GREETING_FIRST);
    style.SetFromRTF(nullptr);
    ExpectClearedGreeting(style);
}

}  // namespace
