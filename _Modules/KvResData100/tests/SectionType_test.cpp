// The section base and the section-type table: every row's heading
// alternatives, flags and video context, unknown types, the canonical order.
#include <SectionBase.h>
#include <SectionTypeLookup.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef CSectionBase::SECTIONTYPE ST;

std::vector<std::string> Headings(int type) {
    CStringArray array;
    array.Add("left over");
    CSectionTypeLookup::GetAllHeadings((ST)type, &array);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) out.emplace_back((LPCSTR)array[i]);
    return out;
}

// The table in canonical order: type, flags, video context, headings.
struct Row {
    int type;
    int flags;
    const char* video;
    std::vector<std::string> headings;
};

const std::vector<std::string> kEndorsements = {
    "Recent Graduate", "Credentialed", "<Certificate Initials> Certified", "Experienced",
    "Resume enclosed", "Confidential", "Do not bend", "First Class Mail", "Urgent", "Expedite", "Rush"};

const Row kTable[29] = {
    {20, 1, "", {"Curriculum Vitae"}},
    {0, 1, "VID_NAME", {"Name"}},
    {1, 1, "VID_OBJECTIVE", {"Objective", "Career Objective", "Job Objective", "Position Sought"}},
    {2, 1, "", {"Highlights", "Highlights of Qualifications", "Career Highlights", "General", "Summary", "Synopsis"}},
    {3, 1, "VID_EXPERIENCE", {"Experience", "Work Experience", "Business Experience"}},
    {4, 1, "VID_ACCOMPLISHMENTS",
     {"Accomplishments", "Professional Experience", "Professional Highlights", "Qualifications",
      "Relevant Experience and Skills", "Business Experience", "Professional Qualifications",
      "Relevant Qualifications", "Achievements", "Skills"}},
    {5, 1, "VID_EMPLOYMENT", {"Employment", "Employment Record", "Employment History"}},
    {21, 1, "", {"Apprenticeship", "Training", "Residency"}},
    {6, 1, "VID_EDUCATION",
     {"Education", "Education and Credentials", "Educational Background", "Training", "Specialized Training",
      "Education and Training"}},
    {7, 1, "", {"Personal", "Personal Data", "Personal Information", "Vital Statistics"}},
    {8, 1, "", {"Affiliations", "Professional Organizations", "Professional", "Clubs", "Memberships"}},
    {9, 1, "", {"Community", "Volunteer Work"}},
    {10, 1, "", {"Languages", "Language"}},
    {11, 1, "", {"Hobbies", "Interests", "Outside Interests", "Activities", "Extracurricular Activities"}},
    {12, 1, "", {"Military", "Military Service"}},
    {13, 1, "", {"License", "Accreditation"}},
    {14, 1, "", {"Publications", "Writing Activities", "Articles", "Books", "Columns", "Software"}},
    {15, 1, "", {"Awards", "Honors", "Patents"}},
    {16, 1, "", {"Security", "Security Clearance"}},
    {17, 1, "", {"Testimonials", "Commendations"}},
    {28, 1, "", {"Keywords", "Labels", "Descriptors"}},
    {19, 1, "VID_REFERENCES", {"References", "Professional References"}},
    {18, 1, "", {"Other"}},
    {22, 0, "", {"Letter Contact"}},
    {23, 0, "VID_COVERLETTER", {"Letter Body"}},
    {24, 0, "", kEndorsements},
    {25, 0, "", kEndorsements},
    {26, 0, "", {"Second Page Heading"}},
    {27, 0, "", {"Page"}},
};

TEST(SectionTypeLookup, EveryRowOfTheTable) {
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(CSectionTypeLookup::GetFlags((ST)row.type), row.flags);
        EXPECT_STREQ((LPCSTR)CSectionTypeLookup::GetVideoContext((ST)row.type), row.video);
        EXPECT_EQ(Headings(row.type), row.headings);
        EXPECT_EQ(std::string(CSectionTypeLookup::GetDefaultHeadingASCII((ST)row.type)), row.headings[0]);
    }
}

TEST(SectionTypeLookup, UnknownTypesAreAnsweredByTheCurriculumVitaeRow) {
    for (int type : {99, -1, 29}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CSectionTypeLookup::GetFlags((ST)type), 1);
        EXPECT_EQ(Headings(type), (std::vector<std::string>{"Curriculum Vitae"}));
        EXPECT_STREQ((LPCSTR)CSectionTypeLookup::GetVideoContext((ST)type), "");
    }
}

TEST(SectionTypeLookup, SortSwapFollowsTheRowOrder) {
    // Every ordered pair of rows: a swap exactly when b's row is earlier.
    for (int i = 0; i < 29; ++i)
        for (int j = 0; j < 29; ++j)
            EXPECT_EQ(CSectionTypeLookup::SortSwapHeadings((ST)kTable[i].type, (ST)kTable[j].type), j < i)
                << kTable[i].type << " " << kTable[j].type;
    // An unknown type sorts with the first row.
    EXPECT_FALSE(CSectionTypeLookup::SortSwapHeadings((ST)99, (ST)20));
    EXPECT_TRUE(CSectionTypeLookup::SortSwapHeadings((ST)0, (ST)99));
}

TEST(SectionBase, TypeAndDocument) {
    CSectionBase fresh;
    EXPECT_EQ(fresh.GetType(), 0);
    EXPECT_EQ(fresh.GetDocument(), nullptr);

    int owner = 0;
    CVtDoc* document = reinterpret_cast<CVtDoc*>(&owner);
    CSectionBase section;
    section.Init(document, CSectionBase::ST_LETTER_BODY);
    EXPECT_EQ(section.GetType(), CSectionBase::ST_LETTER_BODY);
    EXPECT_EQ(section.GetDocument(), document);
    section.SetType(CSectionBase::ST_KEYWORDS);
    section.SetDocument(nullptr);
    EXPECT_EQ(section.GetType(), CSectionBase::ST_KEYWORDS);
    EXPECT_EQ(section.GetDocument(), nullptr);
    EXPECT_TRUE(section.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

}  // namespace
