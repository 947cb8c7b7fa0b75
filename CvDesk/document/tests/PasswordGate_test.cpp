// Opening a protected document: the password is asked before the document
// opens, in any letter case; a wrong one or Cancel leaves it closed with
// nothing of the file kept.  The File menu's command sets the password.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <MsiInterface.h>
#include <Variant.h>
#include <winreg.h>

#include "DocumentTestSupport.h"
#include "app/tests/DialogTestSupport.h"
#include "document/SectionKinds.h"
#include "../../resource.h"

namespace {

using namespace doc_test;
using dialog_test::DialogScript;

constexpr int kPassword = 950;
constexpr int kAgain = 951;

class PasswordGateTest : public DocumentTest {
protected:
    // A resume file with a Name section, protected by `password`.
    std::string WriteResume(const char* name, const char* password) {
        CResumeDoc doc;
        CSection* pName = CSection::CreateByType(&doc, CSectionBase::ST_NAME);
        pName->GetFirstSubSection()->SetFieldText(0, "Ana Lima");
        doc.GetSectionList().AddTail(pName);
        doc.SetPassword(password);
        const Bytes bytes = Store(doc);
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
};

TEST_F(PasswordGateTest, AProtectedDocumentOpensOnlyWithItsPassword) {
    const std::string path = WriteResume("protected.rsm", "Tulip-42");
    struct Row {
        const char* typed;  // null: the user cancels
        BOOL opened;
        std::vector<std::string> messages;
    } rows[] = {
        {"Tulip-42", TRUE, {}},
        {"tulip-42", TRUE, {}},
        {"Tulip-43", FALSE, {"Password is not correct."}},
        {nullptr, FALSE, {}},
    };
    for (const Row& row : rows) {
        const char* name = row.typed ? row.typed : "cancel";
        CResumeDoc doc;
        DialogScript script(kPassword, {[&](HWND h) {
            if (!row.typed) return dialog_test::Click(h, IDCANCEL);
            platform::testing::TypeText(row.typed);
            dialog_test::Click(h, IDOK);
        }});
        EXPECT_EQ(doc.OnOpenDocument(path.c_str()), row.opened) << name;
        EXPECT_EQ(script.Shown(), 1) << name;
        EXPECT_EQ(Messages(), row.messages) << name;
        if (row.opened) {
            EXPECT_EQ(doc.GetOwnerName(), CString("Ana Lima")) << name;
            EXPECT_STREQ(doc.GetPassword(), "Tulip-42") << name;
        } else {
            // A refused document keeps nothing of the file.
            EXPECT_TRUE(doc.GetSectionList().IsEmpty()) << name;
            EXPECT_STREQ(doc.GetPassword(), "") << name;
        }
        EXPECT_FALSE(doc.IsModified()) << name;
    }
}

TEST_F(PasswordGateTest, AnUnprotectedDocumentOpensWithoutAsking) {
    const std::string path = WriteResume("open.rsm", "");
    CResumeDoc doc;
    DialogScript script(kPassword, {});
    EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(script.Shown(), 0);
    EXPECT_EQ(doc.GetOwnerName(), CString("Ana Lima"));
}

// The administrator's "DisablePassword" switches the password feature off,
// which takes the command out of the File menu; a document that is already
// protected still asks for its password.
TEST_F(PasswordGateTest, ThePolicyNeverOpensAProtectedDocument) {
    app_->SetRegistryKey(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot));
    ASSERT_TRUE(SetPolicySwitch("DisablePassword"));
    ASSERT_FALSE(CVariant::IsFeatureEnabled(CVariant::featurePassword));

    const std::string path = WriteResume("policy.rsm", "Tulip-42");
    CResumeDoc doc;
    DialogScript script(kPassword, {});
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(script.Shown(), 1);
    EXPECT_TRUE(doc.GetSectionList().IsEmpty());
}

// The password set through the File menu's command is the one the next
// open asks for.
TEST_F(PasswordGateTest, TheCommandSetsThePasswordTheNextOpenAsks) {
    CResumeDoc doc;
    CSection* pName = CSection::CreateByType(&doc, CSectionBase::ST_NAME);
    doc.GetSectionList().AddTail(pName);
    doc.SetModifiedFlag(FALSE);
    platform::testing::PushMessageBoxAnswer(IDYES);
    {
        DialogScript script(kAgain, {[&](HWND h) {
            dialog_test::Type(h, kPassword, "Magnolia9");
            dialog_test::Type(h, kAgain, "Magnolia9");
            dialog_test::Click(h, IDOK);
        }});
        EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_PASSWORD, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(script.Shown(), 1);
    }
    EXPECT_TRUE(doc.IsModified());
    Messages();
    const std::string path = (dir_ / "set.rsm").string();
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));

    CResumeDoc reopened;
    DialogScript script(kPassword, {[&](HWND h) {
        platform::testing::TypeText("MAGNOLIA9");
        dialog_test::Click(h, IDOK);
    }});
    EXPECT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(script.Shown(), 1);
}

}  // namespace
