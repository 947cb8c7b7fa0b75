// The password dialogs as a user meets them: the check dialog asked on
// opening a protected document, and the dialog that sets, changes or
// removes the password, with every refusal it gives.
#include <gtest/gtest.h>

#include <PoolTestSupport.h>

#include <app/PasswordCheckDlg.h>
#include <app/PasswordSetDlg.h>
#include <document/VtDoc.h>

#include "DialogTestSupport.h"

namespace {

using namespace dialog_test;

constexpr int kPassword = 950;
constexpr int kAgain = 951;
constexpr int kWarning = 931;

const std::string kWrong = "Password is not correct.";
const std::string kDiffer = "The two password fields must be the same.";
const std::string kTooShort = "Password is too short.  Should be at least 6 characters.";
const std::string kFirstWarning =
    "If you forget your password you WILL NOT have access to this document.  Are you sure you want to do this?";

// Documents convert their texts in the rich-text front end's editors.
class PasswordDlgTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        platform::testing::ClearMessageBoxAnswers();
        platform::testing::ClearRecordedMessageBoxes();
    }
    void TearDown() override {
        platform::testing::ClearMessageBoxAnswers();
        platform::testing::ClearRecordedMessageBoxes();
        PoolTest::TearDown();
    }
};

TEST(ComparePasswords, IgnoresLetterCaseOnly) {
    EXPECT_TRUE(ComparePasswords("Secret1", "sECRET1"));
    EXPECT_TRUE(ComparePasswords("", ""));
    EXPECT_FALSE(ComparePasswords("Secret1", "Secret2"));
    EXPECT_FALSE(ComparePasswords("Secret1", " Secret1"));
}

// The check dialog ends with OK only for the document's password in any
// letter case; a wrong one is refused with a message and the dialog stays
// open (the script cancels what is left open).
TEST_F(PasswordDlgTest, CheckDialogTakesOnlyTheDocumentsPassword) {
    CResumeDoc doc;
    doc.SetPassword("Tulip-42");
    doc.SetModifiedFlag(FALSE);
    struct Row {
        const char* typed;  // null: the user cancels
        INT_PTR result;
        std::vector<std::string> messages;
    } rows[] = {
        {"Tulip-42", IDOK, {}},
        {"tULIP-42", IDOK, {}},
        {"Tulip-4", IDCANCEL, {kWrong}},
        {"", IDCANCEL, {kWrong}},
        {nullptr, IDCANCEL, {}},
    };
    for (const Row& row : rows) {
        CPasswordCheckDlg dialog(&doc, nullptr);
        bool focusInField = false;
        DialogScript script(kPassword, {[&](HWND h) {
            focusInField = ::GetFocus() == ::GetDlgItem(h, kPassword);
            if (!row.typed) return Click(h, IDCANCEL);
            platform::testing::TypeText(row.typed);
            Click(h, IDOK);
        }});
        EXPECT_EQ(dialog.DoModal(), row.result) << (row.typed ? row.typed : "cancel");
        EXPECT_TRUE(focusInField);
        EXPECT_EQ(Messages(), row.messages) << (row.typed ? row.typed : "cancel");
    }
    EXPECT_FALSE(doc.IsModified());
}

// What the set dialog does with the two fields, from an unprotected or a
// protected document: the password afterwards, whether the document was
// marked modified, the messages, and how the dialog ended.
TEST_F(PasswordDlgTest, SetDialogRulesForTheTwoFields) {
    struct Row {
        const char* name;
        const char* before;
        const char* first;  // null: the field is left as it was
        const char* second;
        std::vector<int> answers;  // of the message boxes, in order
        INT_PTR result;
        const char* after;
        bool modified;
        std::vector<std::string> messages;
    } rows[] = {
        {"first password asks once", "", "Orchid77", "Orchid77", {IDYES}, IDOK, "Orchid77", true, {kFirstWarning}},
        {"spaces are trimmed", "", "  Orchid77  ", " Orchid77", {IDYES}, IDOK, "Orchid77", true, {kFirstWarning}},
        {"No to the warning stays", "", "Orchid77", "Orchid77", {IDNO}, IDCANCEL, "", false, {kFirstWarning}},
        {"too short", "", "abc", "abc", {}, IDCANCEL, "", false, {kTooShort}},
        {"five characters", "", "abcde", "abcde", {}, IDCANCEL, "", false, {kTooShort}},
        {"last letter differs", "", "abcdef", "abcdeg", {}, IDCANCEL, "", false, {kDiffer}},
        {"both empty on none", "", "", "", {}, IDOK, "", true, {}},
        {"unchanged", "Orchid77", nullptr, nullptr, {}, IDCANCEL, "Orchid77", false, {}},
        {"changed asks nothing", "Orchid77", "Lilac-2024", "lilac-2024", {}, IDOK, "Lilac-2024", true, {}},
        {"cleared removes", "Orchid77", "", "", {}, IDOK, "", true, {}},
        {"one field cleared", "Orchid77", "", nullptr, {}, IDCANCEL, "Orchid77", false, {kDiffer}},
    };
    for (const Row& row : rows) {
        CResumeDoc doc;
        if (*row.before) doc.SetPassword(row.before);
        doc.SetModifiedFlag(FALSE);
        for (int answer : row.answers) platform::testing::PushMessageBoxAnswer(answer);
        CPasswordSetDlg dialog(&doc, nullptr);
        DialogScript script(kAgain, {[&](HWND h) {
            if (row.first) Type(h, kPassword, row.first);
            if (row.second) Type(h, kAgain, row.second);
            Click(h, IDOK);
        }});
        EXPECT_EQ(dialog.DoModal(), row.result) << row.name;
        EXPECT_STREQ(doc.GetPassword(), row.after) << row.name;
        EXPECT_EQ(doc.IsModified() != FALSE, row.modified) << row.name;
        EXPECT_EQ(Messages(), row.messages) << row.name;
        platform::testing::ClearMessageBoxAnswers();
    }
}

// A protected document's fields show the placeholder, never the password;
// the warning is bold red Arial and the focus starts in the first field.
TEST_F(PasswordDlgTest, SetDialogHidesThePasswordBehindThePlaceholder) {
    CResumeDoc doc;
    doc.SetPassword("Orchid77");
    CPasswordSetDlg dialog(&doc, nullptr);
    std::string first, second;
    bool focusInField = false;
    LOGFONTA warningFont{};
    DialogScript script(kAgain, {[&](HWND h) {
        first = ItemText(h, kPassword);
        second = ItemText(h, kAgain);
        focusInField = ::GetFocus() == ::GetDlgItem(h, kPassword);
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(h, kWarning), WM_GETFONT, 0, 0));
        ::GetObjectA(font, sizeof warningFont, &warningFont);
        EXPECT_TRUE(SavePicture(h, "password_set_dialog"));
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(first, std::string(10, '\x95'));
    EXPECT_EQ(second, first);
    EXPECT_STREQ(CPasswordSetDlg::kPlaceholder, first.c_str());
    EXPECT_TRUE(focusInField);
    EXPECT_EQ(warningFont.lfHeight, -12);
    EXPECT_EQ(warningFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(warningFont.lfFaceName, "Arial");

    CResumeDoc fresh;
    CPasswordSetDlg empty(&fresh, nullptr);
    DialogScript again(kAgain, {[&](HWND h) { first = ItemText(h, kPassword); }});
    empty.DoModal();
    EXPECT_EQ(first, "");
}

TEST_F(PasswordDlgTest, CheckDialogPicture) {
    CResumeDoc doc;
    doc.SetPassword("Orchid77");
    CPasswordCheckDlg dialog(&doc, nullptr);
    DialogScript script(kPassword, {[&](HWND h) {
        platform::testing::TypeText("Orch");
        EXPECT_TRUE(SavePicture(h, "password_check_dialog"));
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
