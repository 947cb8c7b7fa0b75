// Auto-save and recovery: the copy of a modified resume or letter is written
// at most once in 30 seconds of the document's clock (also across the tick
// count's wrap-around) into the user's closed auto-save folder and goes
// with the document; a copy left by a killed process is offered at the next
// start and comes back as a modified untitled document.
#include <gtest/gtest.h>

#include <MsiInterface.h>
#include <TemplateMap.h>
#include <Variant.h>
#include <winreg.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/AutoSave.h"
#include "document/Section.h"
#include "document/SectionKinds.h"
#include "document/SubSection.h"
#include "document/UndoDoc.h"

namespace {

using namespace doc_test;
namespace fs = std::filesystem;

class CAutoSaveTestView : public CView {
    DECLARE_DYNCREATE(CAutoSaveTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CAutoSaveTestView, CView)

// A document of another kind that recovery may open: it keeps its copy.
class CJobAppTestDoc : public CDocument {
    DECLARE_DYNCREATE(CJobAppTestDoc)
};
IMPLEMENT_DYNCREATE(CJobAppTestDoc, CDocument)

DWORD g_autoSaveNow = 0;
DWORD AutoSaveClock() { return g_autoSaveNow; }

const char kAutoSaveRecoverText[] =
    "Your previous editing session was interrupted.  Would you like to recover the documents you were working on?";

class AutoSaveTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedDataHome_ = old;
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        CAutoSave::SetTickSource(&AutoSaveClock);
        g_autoSaveNow = 1000;
        resume_ = AddTemplate(RUNTIME_CLASS(CResumeDoc), "\nResume\nResume\nResumes (*.rsm)\n.rsm\nCvDesk.Resume\nResume");
        letter_ = AddTemplate(RUNTIME_CLASS(CLetterDoc), "\nLetter\nLetter\nLetters (*.ltr)\n.ltr\nCvDesk.Letter\nLetter");
        other_ = AddTemplate(RUNTIME_CLASS(CVtDoc), "\nOther\nOther\nOthers (*.oth)\n.oth\nCvDesk.Other\nOther");
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, resume_);
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagLetter, letter_);
        platform::testing::ClearMessageBoxAnswers();
    }
    void TearDown() override {
        if (app_->m_pDocManager) app_->m_pDocManager->CloseAllDocuments(TRUE);
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, nullptr);
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagLetter, nullptr);
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagJobApp, nullptr);
        CAutoSave::SetTickSource(nullptr);
        platform::testing::ClearMessageBoxAnswers();
        if (savedDataHome_)
            setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        DocumentTest::TearDown();
    }

    CDocTemplate* AddTemplate(CRuntimeClass* pDocClass, const char* strings) {
        auto* pTemplate = new CMultiDocTemplate(0, pDocClass, RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CAutoSaveTestView));
        pTemplate->m_strDocStrings = strings;
        app_->AddDocTemplate(pTemplate);
        return pTemplate;
    }

    fs::path Folder() const { return dir_ / "data" / "Varmel" / "CV Desk" / "AutoSave"; }
    // Every file of the folder; without the names' reservations (".TMP").
    std::vector<std::string> Names(bool reservations = true) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Folder(), ec))
            if (reservations || entry.path().extension() != ".TMP") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Copies() const { return Names(false); }
    // A copy as a document did or would leave it: the document file.
    std::string PutCopy(const std::string& name, CVtDoc& doc) {
        fs::create_directories(Folder());
        const Bytes bytes = Store(doc);
        const std::string path = (Folder() / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    static Bytes ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A resume of the resume template named `owner`, not modified.
    static void Fill(CVtDoc& doc, const char* owner) {
        CSection* pName = CSection::CreateByType(&doc, CSectionBase::ST_NAME);
        pName->GetFirstSubSection()->SetFieldText(0, owner);
        doc.GetSectionList().AddTail(pName);
        doc.SetModifiedFlag(FALSE);
    }
    std::vector<CVtDoc*> Open(CDocTemplate* pTemplate) {
        std::vector<CVtDoc*> docs;
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
            docs.push_back(dynamic_cast<CVtDoc*>(pTemplate->GetNextDoc(pos)));
        return docs;
    }

    std::optional<std::string> savedDataHome_;
    CDocTemplate* resume_ = nullptr;
    CDocTemplate* letter_ = nullptr;
    CDocTemplate* other_ = nullptr;
};

// Each view update after a change tries to auto-save; a write happens only
// when more than 30,000 ms have passed since the last attempt, and an
// attempt on an unchanged document restarts the interval.  Elapsed time is
// what counts, also when the tick count wraps around.
TEST_F(AutoSaveTest, UpdatesWriteAtMostOnceInThirtySeconds) {
    struct Step {
        DWORD tick;
        bool modified;
        bool written;
    };
    struct Run {
        const char* name;
        std::vector<Step> steps;
    } runs[] = {
        {"interval",
         {{1000, true, true},
          {20000, true, false},
          {31000, true, false},  // exactly 30,000 ms: not yet
          {31001, true, true},
          {62002, false, false},  // nothing to write, but the interval starts again
          {80000, true, false},
          {92003, true, true}}},
        // The sum "last attempt + 30,000" wraps before the tick count does.
        {"wrap",
         {{0xFFFFA000, true, true},
          {0xFFFFB000, true, false},
          {0x00000100, true, false},
          {0x00002000, true, true}}},
        // The tick count wraps between two attempts far apart.
        {"wrapped", {{0xFFFF0000, true, true}, {0x00000100, true, true}, {0x00000200, true, false}}},
    };
    for (const Run& run : runs) {
        CResumeDoc doc;
        resume_->AddDocument(&doc);
        Fill(doc, "Ana Lima");
        for (const Step& step : run.steps) {
            g_autoSaveNow = step.tick;
            doc.SetModifiedFlag(step.modified);
            doc.UpdateAllViews(nullptr);
            const std::string path = (LPCSTR)doc.GetAutoSave().GetTempPath();
            ASSERT_FALSE(path.empty()) << run.name;
            EXPECT_EQ(fs::exists(path), step.written) << run.name << " at " << std::hex << step.tick;
            if (step.written) {
                EXPECT_EQ(ReadBytes(path), Store(doc)) << run.name;
            }
            fs::remove(path);
        }
    }
}

// Only resumes and letters that are modified are written, also when forced;
// a document the theme dialog holds is not auto-saved by its updates.
TEST_F(AutoSaveTest, OnlyModifiedResumesAndLettersAreWritten) {
    CResumeDoc resume;
    CLetterDoc letter;
    CVtDoc other;
    resume_->AddDocument(&resume);
    letter_->AddDocument(&letter);
    other_->AddDocument(&other);
    struct Row {
        const char* name;
        CVtDoc* doc;
        bool modified;
        bool written;
    } rows[] = {
        {"resume", &resume, true, true},
        {"letter", &letter, true, true},
        {"unchanged resume", &resume, false, false},
        {"another kind", &other, true, false},
    };
    for (const Row& row : rows) {
        Fill(*row.doc, "Ana Lima");
        row.doc->SetModifiedFlag(row.modified);
        row.doc->AutoSave(TRUE);
        const std::string path = (LPCSTR)row.doc->GetAutoSave().GetTempPath();
        EXPECT_EQ(!path.empty() && fs::exists(path), row.written) << row.name;
        if (row.written) {
            EXPECT_TRUE(row.doc->IsModified()) << row.name;  // a copy is not a save
        }
        if (!path.empty()) fs::remove(path);
        row.doc->DeleteContents();
    }
    EXPECT_EQ(fs::path((LPCSTR)letter.GetAutoSave().GetTempPath()).extension(), ".ltr");

    g_autoSaveNow = 100000;
    resume.SetThemeHold(1);
    resume.SetModifiedFlag(TRUE);
    resume.UpdateAllViews(nullptr);
    EXPECT_FALSE(fs::exists((LPCSTR)resume.GetAutoSave().GetTempPath()));
    resume.SetThemeHold(0);
    resume.UpdateAllViews(nullptr);
    EXPECT_TRUE(fs::exists((LPCSTR)resume.GetAutoSave().GetTempPath()));
}

// A resume whose next write fails after its first bytes.
class CFailingResume : public CResumeDoc {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring() && fail) {
            ar << (DWORD)0xDEADBEEF;
            AfxThrowFileException(CFileException::diskFull);
        }
        CResumeDoc::Serialize(ar);
    }
    bool fail = false;
};

// A copy whose write fails midway leaves the last good copy as it was.
TEST_F(AutoSaveTest, AFailedWriteKeepsTheLastCopy) {
    CFailingResume doc;
    resume_->AddDocument(&doc);
    Fill(doc, "Ana Lima");
    doc.SetModifiedFlag(TRUE);
    doc.AutoSave(TRUE);
    const std::string path = (LPCSTR)doc.GetAutoSave().GetTempPath();
    const Bytes good = ReadBytes(path);
    ASSERT_EQ(good, Store(doc));
    doc.GetSectionList().GetHead()->GetFirstSubSection()->SetFieldText(0, "Bea Souza");
    doc.fail = true;
    doc.AutoSave(TRUE);
    EXPECT_TRUE(Messages().empty());  // auto-save never speaks
    EXPECT_EQ(ReadBytes(path), good);
    EXPECT_EQ(Names().size(), 2u);  // the copy and its reservation, no half-written file
}

// The copies are named "_~V", hex digits and the kind's extension, in a
// folder only the user can enter; each document has a copy of its own, also
// when many are saved within one millisecond, and the copy goes with its
// document.
TEST_F(AutoSaveTest, EachDocumentHasItsOwnCopyInTheClosedFolder) {
    std::vector<std::string> paths;
    {
        std::vector<std::unique_ptr<CResumeDoc>> docs;
        for (int i = 0; i < 6; ++i) {
            docs.push_back(std::make_unique<CResumeDoc>());
            resume_->AddDocument(docs.back().get());
            Fill(*docs.back(), ("Owner " + std::to_string(i)).c_str());
            docs.back()->SetModifiedFlag(TRUE);
        }
        // Names asked for in quick succession.
        for (auto& doc : docs) doc->GetAutoSave().MakeTempName();
        for (auto& doc : docs) {
            doc->AutoSave(TRUE);
            paths.push_back((LPCSTR)doc->GetAutoSave().GetTempPath());
        }
        struct stat st {};
        ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(Copies().size(), 6u);
        EXPECT_EQ(Names().size(), 12u);  // each number stays reserved while its document lives
        for (size_t i = 0; i < docs.size(); ++i) {
            const std::string name = fs::path(paths[i]).filename().string();
            EXPECT_EQ(fs::path(paths[i]).parent_path(), Folder());
            EXPECT_EQ(name.rfind("_~V", 0), 0u) << name;
            EXPECT_EQ(fs::path(name).extension(), ".rsm") << name;
            EXPECT_EQ(name.substr(3, name.size() - 7).find_first_not_of("0123456789ABCDEF"), std::string::npos)
                << name;
            EXPECT_EQ(ReadBytes(paths[i]), Store(*docs[i])) << name;
        }
    }
    EXPECT_TRUE(Names().empty());
}

// A folder left wider by someone is closed again before a copy goes in.
TEST_F(AutoSaveTest, AnOpenFolderIsClosedAgain) {
    fs::create_directories(Folder());
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    CResumeDoc doc;
    resume_->AddDocument(&doc);
    Fill(doc, "Ana Lima");
    doc.SetModifiedFlag(TRUE);
    doc.AutoSave(TRUE);
    struct stat st {};
    ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists((LPCSTR)doc.GetAutoSave().GetTempPath()));
}

// No copy: no question.  No: the copies go (at most three of a kind, a
// read-only one too), the fourth is offered at the next start.
TEST_F(AutoSaveTest, AnsweringNoDeletesAtMostThreeCopiesOfAKind) {
    EXPECT_FALSE(CAutoSave::RecoverFiles());
    EXPECT_TRUE(Messages().empty());

    CResumeDoc resume;
    Fill(resume, "Ana Lima");
    CLetterDoc letter;
    Fill(letter, "Ana Lima");
    for (const char* name : {"_~V1.rsm", "_~V2.rsm", "_~V3.rsm", "_~V4.rsm"}) PutCopy(name, resume);
    for (const char* name : {"_~V1.TMP", "_~V2.TMP", "_~V3.TMP", "_~V4.TMP"}) std::ofstream{Folder() / name};
    ::chmod((Folder() / "_~V2.rsm").c_str(), 0444);
    PutCopy("_~V5.ltr", letter);
    PutCopy("other.rsm", resume);  // not a copy

    platform::testing::PushMessageBoxAnswer(IDNO);
    EXPECT_FALSE(CAutoSave::RecoverFiles());
    const auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kAutoSaveRecoverText);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
    Messages();
    EXPECT_EQ(Copies().size(), 2u);
    EXPECT_EQ(Names().size(), 3u);  // with the reservation of the copy left
    EXPECT_TRUE(fs::exists(Folder() / "other.rsm"));
    EXPECT_TRUE(Open(resume_).empty());

    platform::testing::PushMessageBoxAnswer(IDNO);
    EXPECT_FALSE(CAutoSave::RecoverFiles());
    EXPECT_EQ(Messages(), std::vector<std::string>{kAutoSaveRecoverText});
    EXPECT_EQ(Names(), std::vector<std::string>{"other.rsm"});
}

// Yes: each copy opens as a modified untitled document of its kind with its
// own new copy, and the copy it came from goes; a copy that does not open
// stays for the next start.
TEST_F(AutoSaveTest, AnsweringYesReopensTheCopiesAsUntitledDocuments) {
    CResumeDoc resume;
    Fill(resume, "Ana Lima");
    CLetterDoc letter;
    Fill(letter, "Bea Souza");
    PutCopy("_~V1.rsm", resume);
    PutCopy("_~V2.ltr", letter);
    fs::create_directories(Folder());
    std::ofstream(Folder() / "_~V3.ltr", std::ios::binary) << std::string(40, 'x');  // damaged

    platform::testing::PushMessageBoxAnswer(IDYES);
    EXPECT_TRUE(CAutoSave::RecoverFiles());
    const auto messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], kAutoSaveRecoverText);

    const auto resumes = Open(resume_);
    const auto letters = Open(letter_);
    ASSERT_EQ(resumes.size(), 1u);
    ASSERT_EQ(letters.size(), 1u);
    struct Row {
        CVtDoc* doc;
        const char* title;
        const char* owner;
    } rows[] = {{resumes[0], "Resume1", "Ana Lima"}, {letters[0], "Letter1", "Bea Souza"}};
    std::vector<std::string> expected{"_~V3.ltr"};
    for (const Row& row : rows) {
        EXPECT_STREQ(row.doc->GetTitle(), row.title);
        EXPECT_STREQ(row.doc->GetPathName(), "");  // Save asks for a name
        EXPECT_TRUE(row.doc->IsModified());
        EXPECT_EQ(row.doc->GetOwnerName(), CString(row.owner));
        const fs::path copy((LPCSTR)row.doc->GetAutoSave().GetTempPath());
        EXPECT_TRUE(fs::exists(copy)) << row.title;
        expected.push_back(copy.filename().string());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Copies(), expected);

    app_->m_pDocManager->CloseAllDocuments(TRUE);
    EXPECT_EQ(Names(), std::vector<std::string>{"_~V3.ltr"});
}

// Job-application copies are offered only while job applications are a
// feature; one that opens as a document of its own kind stays where it is.
TEST_F(AutoSaveTest, JobApplicationCopiesFollowTheirFeature) {
    CDocTemplate* jobApps =
        AddTemplate(RUNTIME_CLASS(CJobAppTestDoc), "\nJob\nJob\nJob applications (*.job)\n.job\nCvDesk.Job\nJob");
    CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagJobApp, jobApps);
    fs::create_directories(Folder());
    std::ofstream(Folder() / "_~V9.job") << "job";
    ASSERT_TRUE(CVariant::IsFeatureEnabled(CVariant::featureJobApp));
    platform::testing::PushMessageBoxAnswer(IDYES);
    EXPECT_TRUE(CAutoSave::RecoverFiles());
    EXPECT_EQ(Messages(), std::vector<std::string>{kAutoSaveRecoverText});
    EXPECT_EQ(Open(resume_).size() + Open(letter_).size(), 0u);
    EXPECT_EQ(Names(), std::vector<std::string>{"_~V9.job"});
    app_->m_pDocManager->CloseAllDocuments(TRUE);

    // The administrator's "DisableJobApp" switches the feature off.
    app_->SetRegistryKey(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot));
    ASSERT_TRUE(SetPolicySwitch("DisableJobApp"));
    ASSERT_FALSE(CVariant::IsFeatureEnabled(CVariant::featureJobApp));
    platform::testing::PushMessageBoxAnswer(IDNO);
    EXPECT_FALSE(CAutoSave::RecoverFiles());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"_~V9.job"});
}

// A process that edits a resume and is killed leaves its copy; the next
// start gets the edit back.
TEST_F(AutoSaveTest, AKilledSessionIsRecoveredAtTheNextStart) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto* pDoc = static_cast<CResumeDoc*>(resume_->CreateNewDocument());
        Fill(*pDoc, "Ana Lima");
        {
            CUndoableChange change(pDoc);  // its end updates the views, which auto-saves
            pDoc->GetSectionList().GetHead()->GetFirstSubSection()->SetFieldText(0, "Ana Lima Souza");
        }
        const char done = fs::exists((LPCSTR)pDoc->GetAutoSave().GetTempPath()) ? 'y' : 'n';
        (void)!::write(ready[1], &done, 1);
        for (;;) ::pause();  // until killed
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char done = 0;
    const bool answered = ::poll(&wait, 1, 30000) == 1 && ::read(ready[0], &done, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ASSERT_TRUE(answered);
    ASSERT_EQ(done, 'y');
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto left = Copies();
    ASSERT_EQ(left.size(), 1u);

    platform::testing::PushMessageBoxAnswer(IDYES);
    EXPECT_TRUE(CAutoSave::RecoverFiles());
    const auto resumes = Open(resume_);
    ASSERT_EQ(resumes.size(), 1u);
    CVtDoc* pDoc = resumes[0];
    EXPECT_EQ(pDoc->GetOwnerName(), CString("Ana Lima Souza"));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_STREQ(pDoc->GetPathName(), "");
    EXPECT_STREQ(pDoc->GetTitle(), "Resume1");
    const auto now = Copies();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], left[0]);  // the found copy went; the document has its own

    // Closing normally leaves nothing to recover.
    pDoc->OnCloseDocument();
    EXPECT_TRUE(Names().empty());  // the killed session's reservation went with its copy
    Messages();
    EXPECT_FALSE(CAutoSave::RecoverFiles());
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
