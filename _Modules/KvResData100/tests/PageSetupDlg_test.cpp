#include "PageSetupDlg.h"
#include "ResUiTestSupport.h"
#include "ValidDlg.h"
#include "resource.h"

#include <platform/test_paths.h>

#include <afxwin.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace resui_test;

class PageSetupTest : public resui_test::Sandbox {
protected:
    int Stored(const char* entry) { return static_cast<int>(app_->GetProfileInt("options", entry, -1)); }

    void WriteWinIni(const std::string& text) { std::ofstream(folder_ / "windows" / "win.ini") << text; }

    // Fills the six fields, presses OK and gives back the messages shown.
    std::vector<std::string> Submit(const char* width, const char* height, const char* left, const char* right,
                                    const char* top, const char* bottom, INT_PTR* result = nullptr) {
        platform::testing::ClearRecordedMessageBoxes();
        CPageSetupDlg dialog;
        const INT_PTR answer = RunModal(dialog, IDC_PAGESETUP_WIDTH, [&](HWND h) {
            Type(h, IDC_PAGESETUP_WIDTH, width);
            Type(h, IDC_PAGESETUP_HEIGHT, height);
            Type(h, IDC_PAGESETUP_LEFT, left);
            Type(h, IDC_PAGESETUP_RIGHT, right);
            Type(h, IDC_PAGESETUP_TOP, top);
            Type(h, IDC_PAGESETUP_BOTTOM, bottom);
            Press(h, IDOK);
        });
        if (result != nullptr) *result = answer;
        std::vector<std::string> messages;
        for (const auto& box : platform::testing::RecordedMessageBoxes()) messages.push_back(box.text);
        return messages;
    }
};

// Without stored values the page is the country's paper with one-inch
// margins, shown in inches; Letter and A4 fill in their sizes; OK stores
// all six values in twips.
TEST_F(PageSetupTest, ShowsTheDefaultsAndStoresWhatIsEntered) {
    WriteWinIni("[intl]\r\niCountry=44\r\n");
    CPageSetupDlg dialog;
    EXPECT_EQ(dialog.GetPageWidth(), 11907);
    EXPECT_EQ(dialog.GetPageHeight(), 16839);
    EXPECT_EQ(dialog.GetMarginLeft(), 1440);
    EXPECT_EQ(dialog.GetMarginBottom(), 1440);

    std::vector<std::string> shown, letter;
    const INT_PTR result = RunModal(dialog, IDC_PAGESETUP_WIDTH, [&](HWND h) {
        for (int id : {IDC_PAGESETUP_WIDTH, IDC_PAGESETUP_HEIGHT, IDC_PAGESETUP_LEFT, IDC_PAGESETUP_TOP})
            shown.emplace_back(Text(h, id).GetString());
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            h, platform::testing::BuildPath("KVRESDATA100_PICTURES", "/page_setup_dialog.png")));
        Press(h, IDC_PAGESETUP_LETTER);
        letter = {Text(h, IDC_PAGESETUP_WIDTH).GetString(),
                  Text(h, IDC_PAGESETUP_HEIGHT).GetString()};
        Press(h, IDC_PAGESETUP_A4);
        EXPECT_STREQ(Text(h, IDC_PAGESETUP_HEIGHT), "11.69\"");
        Type(h, IDC_PAGESETUP_WIDTH, "8.5\"");
        Type(h, IDC_PAGESETUP_TOP, "0.5");
        Press(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"8.27\"", "11.69\"", "1.00\"", "1.00\""}));
    EXPECT_EQ(letter, (std::vector<std::string>{"8.50\"", "11.00\""}));
    EXPECT_EQ(Stored("PageWidth"), 12240);
    EXPECT_EQ(Stored("PageHeight"), 16833);  // 11.69 inches
    EXPECT_EQ(Stored("TopMargin"), 720);
    EXPECT_EQ(Stored("LeftMargin"), 1440);
    EXPECT_EQ(dialog.GetPageWidth(), 12240);

    // The United States print on Letter.
    WriteWinIni("[intl]\r\niCountry=1\r\n");
    app_->WriteProfileString("options", nullptr, nullptr);
    CPageSetupDlg american;
    EXPECT_EQ(american.GetPageWidth(), 12240);
    EXPECT_EQ(american.GetPageHeight(), 15840);
}

// Each field must be a decimal number, optionally with the unit shown,
// within its range; anything else keeps the dialog open with the class
// library's message and stores nothing.
TEST_F(PageSetupTest, RefusesWhatIsNotALengthInRange) {
    CString notANumber;
    notANumber.LoadString(AFX_IDP_PARSE_REAL);
    enum Outcome { kStored, kNotANumber, kOutOfRange };
    struct Case {
        const char* width;
        Outcome outcome;
        int twips;
    } cases[] = {
        {"8.5\"", kStored, 12240},
        {" 8.5 \" ", kStored, 12240},
        {"8.5", kStored, 12240},
        {"1491308", kStored, 2147483520},  // the most inches whole twips count
        {"-5", kOutOfRange, 0},             // read whole, not cut at the sign
        {"0.5", kOutOfRange, 0},            // below one inch
        {"1491309", kOutOfRange, 0},        // would overflow the twips
        {"99999999999999999999", kOutOfRange, 0},
        {"1e3", kNotANumber, 0},  // not read as 1
        {"0x10", kNotANumber, 0},
        {"inf", kNotANumber, 0},
        {"abc", kNotANumber, 0},
        {"8.5cm", kNotANumber, 0},
        {"8..5", kNotANumber, 0},
        {"", kNotANumber, 0},
    };
    for (const auto& c : cases) {
        app_->WriteProfileString("options", nullptr, nullptr);
        INT_PTR result = 0;
        const auto messages = Submit(c.width, "11", "0", "0", "1", "1", &result);
        if (c.outcome == kStored) {
            EXPECT_EQ(result, IDOK) << c.width;
            EXPECT_TRUE(messages.empty()) << c.width;
            EXPECT_EQ(Stored("PageWidth"), c.twips) << c.width;
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << c.width;
        ASSERT_EQ(messages.size(), 1u) << c.width;
        if (c.outcome == kNotANumber)
            EXPECT_EQ(messages[0], notANumber.GetString()) << c.width;
        else
            EXPECT_NE(messages[0].find("between"), std::string::npos) << c.width << ": " << messages[0];
        EXPECT_EQ(Stored("PageWidth"), -1) << c.width;
        EXPECT_EQ(Stored("PageHeight"), -1) << c.width;
    }
}

// Margins may fill the page exactly but not exceed it, sideways or down;
// margins near the maximum are compared without overflowing.
TEST_F(PageSetupTest, MarginsMayNotExceedThePage) {
    const std::string leftRight = "Left and right margins exceed page width";
    const std::string topBottom = "Top and bottom margins exceed page height";
    struct Case {
        const char *width, *height, *left, *right, *top, *bottom;
        std::string message;
    } cases[] = {
        {"8.5", "11", "4.25", "4.25", "5.5", "5.5", ""},
        {"8.5", "11", "4.25", "4.2507", "1", "1", leftRight},  // one twip more than the width
        {"8.5", "11", "1", "1", "6", "5.0007", topBottom},
        {"8.5", "11", "1491308", "1491308", "1", "1", leftRight},
        {"8.5", "11", "9", "0", "12", "0", leftRight},  // the width is checked first
    };
    for (const auto& c : cases) {
        app_->WriteProfileString("options", nullptr, nullptr);
        const auto messages = Submit(c.width, c.height, c.left, c.right, c.top, c.bottom);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty()) << c.left << " " << c.right;
            EXPECT_EQ(Stored("LeftMargin"), 6120);
            EXPECT_EQ(Stored("BottomMargin"), 7920);
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.left << " " << c.right;
            EXPECT_EQ(Stored("LeftMargin"), -1);
        }
    }
}

TEST(ValidDlg, SimpleFloatParseReadsOneDecimalNumber) {
    struct Case {
        const char* text;
        int ok;
        double value;
    } cases[] = {
        {"8.5", 1, 8.5}, {" \t8.50 ", 1, 8.5}, {"-5", 1, -5}, {"+2", 1, 2}, {".5", 1, 0.5}, {"3.", 1, 3},
        {"0", 1, 0},     {"1e3", 0, 0},        {"1,5", 0, 0}, {".", 0, 0},  {"-", 0, 0},   {"5 5", 0, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(CValidDlg::SimpleFloatParse(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_STREQ(CValidDlg::UnitOfFormat("%4.2f\""), "\"");
    EXPECT_STREQ(CValidDlg::UnitOfFormat("%4.2fcm"), "cm");
}

}  // namespace
