// The document's five properties: the dialog of command 2530 that shows
// and takes them, and their record in the file.
#include <gtest/gtest.h>

#include <string>

#include "DocumentTestSupport.h"
#include "app/tests/DialogTestSupport.h"
#include "../../resource.h"

namespace {

using namespace doc_test;
using dialog_test::DialogScript;
using dialog_test::ItemText;

constexpr int kTitle = 1152;
constexpr int kComments = 1156;

void FillProperties(CVtDoc& doc) {
    const char* values[] = {"Resume 2024", "Design jobs", "Ana Lima", "design, print", "Sent to Acme"};
    for (int i = 0; i < CDocumentProperties::COUNT; ++i) doc.GetDocumentProperties().SetValue(i, values[i]);
    doc.SetModifiedFlag(FALSE);
}

BOOL RunCommand(CVtDoc& doc) { return doc.OnCmdMsg(ID_DOCUMENT_PROPERTIES, CN_COMMAND, nullptr, nullptr); }

// The dialog shows the five values in their fields; OK takes what was
// typed (a comment over several lines) and marks the document modified.
TEST_F(DocumentTest, PropertiesDialogShowsAndTakesTheValues) {
    CResumeDoc doc;
    FillProperties(doc);
    std::vector<std::string> shown;
    DialogScript script(kTitle, {[&](HWND h) {
        for (int i = 0; i < CDocumentProperties::COUNT; ++i) shown.push_back(ItemText(h, kTitle + i));
        dialog_test::Type(h, kTitle, "Resume for Acme");
        dialog_test::Type(h, kComments, "First line");
        platform::testing::PressKey(VK_RETURN);  // a new line, not OK
        platform::testing::TypeText("Second line");
        EXPECT_TRUE(dialog_test::SavePicture(h, "document_properties_dialog"));
        dialog_test::Click(h, IDOK);
    }});
    EXPECT_TRUE(RunCommand(doc));
    EXPECT_EQ(script.Shown(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Resume 2024", "Design jobs", "Ana Lima", "design, print", "Sent to Acme"}));
    CDocumentProperties& properties = doc.GetDocumentProperties();
    EXPECT_STREQ(properties.GetValue(CDocumentProperties::TITLE), "Resume for Acme");
    EXPECT_STREQ(properties.GetValue(CDocumentProperties::AUTHOR), "Ana Lima");
    EXPECT_STREQ(properties.GetValue(CDocumentProperties::COMMENTS), "First line\r\nSecond line");
    EXPECT_TRUE(doc.IsModified());

    // What was taken is stored in the file and read back.
    CResumeDoc back;
    ASSERT_EQ(Load(back, Store(doc)).outcome, Outcome::Loaded);
    for (int i = 0; i < CDocumentProperties::COUNT; ++i)
        EXPECT_STREQ(back.GetDocumentProperties().GetValue(i), properties.GetValue(i)) << i;
}

// Cancel keeps the values and the modified flag, whatever was typed; OK
// marks the document modified even when nothing was changed.
TEST_F(DocumentTest, PropertiesDialogCancelKeepsAndOkMarks) {
    CResumeDoc doc;
    FillProperties(doc);
    {
        DialogScript script(kTitle, {[&](HWND h) {
            dialog_test::Type(h, kTitle, "Changed");
            dialog_test::Click(h, IDCANCEL);
        }});
        RunCommand(doc);
    }
    EXPECT_STREQ(doc.GetDocumentProperties().GetValue(CDocumentProperties::TITLE), "Resume 2024");
    EXPECT_FALSE(doc.IsModified());
    DialogScript script(kTitle, {[&](HWND h) { dialog_test::Click(h, IDOK); }});
    RunCommand(doc);
    EXPECT_STREQ(doc.GetDocumentProperties().GetValue(CDocumentProperties::TITLE), "Resume 2024");
    EXPECT_TRUE(doc.IsModified());
}

// The record: another version fails the read; a stored array of other
// than five strings comes back as five, cut or filled with empty texts.
TEST_F(DocumentTest, PropertiesRecordVersionAndCount) {
    auto record = [](WORD version, std::vector<std::string> strings) {
        Bytes bytes = {BYTE(version), BYTE(version >> 8), BYTE(strings.size()), 0};
        for (const std::string& s : strings) {
            bytes.push_back(BYTE(s.size()));
            bytes.insert(bytes.end(), s.begin(), s.end());
        }
        return bytes;
    };
    auto read = [](CDocumentProperties& properties, Bytes bytes) {
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        int cause = -1;
        try {
            properties.Serialize(ar);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        ar.Abort();
        return cause;
    };
    CDocumentProperties properties;
    EXPECT_EQ(read(properties, record(2, {"a", "b", "c", "d", "e"})), (int)CArchiveException::genericException);
    ASSERT_EQ(read(properties, record(1, {"a", "b", "c"})), -1);
    EXPECT_STREQ(properties.GetValue(2), "c");
    EXPECT_STREQ(properties.GetValue(4), "");
    ASSERT_EQ(read(properties, record(1, {"a", "b", "c", "d", "e", "f", "g"})), -1);
    EXPECT_STREQ(properties.GetValue(4), "e");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        properties.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 2u + 2u + 5u * 2u) << "five one-letter strings";
}

}  // namespace
