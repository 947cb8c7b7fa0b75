#include "AutoSave.h"

#include <TemplateMap.h>
#include <Variant.h>
#include <shlobj.h>

#include <platform/text.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "VtDoc.h"
#include "../resource.h"

namespace {

constexpr UINT kCopyArchiveBuffer = 4096;
constexpr int kCopyNameAttempts = 20;
// The extension of the names the unique temporary-name service gives.
constexpr char kReservedExtension[] = ".TMP";
// Below the user's data folder ($XDG_DATA_HOME): the maker, the product,
// the copies.
constexpr char kFolderBelowData[] = "/Varmel/CV Desk/AutoSave";

CAutoSave::TickSource g_copyTickSource = nullptr;

DWORD CopyClockNow() { return g_copyTickSource ? g_copyTickSource() : ::GetTickCount(); }

// The copies hold the user's documents: the folder is the user's own and
// closed to everybody else.  An existing folder is taken only when it is a
// real folder of this user; a wider mode is narrowed.
bool MakeCopyFolder(const CString& path) {
    const std::string host = platform::HostPath((LPCSTR)path);
    if (::mkdir(host.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(host.c_str(), 0700) != 0) return false;
    return true;
}

BOOL CopyExists(const CString& path) {
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

// The template's filter extension (".rsm"); empty without one.
CString CopyExtensionOf(CDocTemplate* pTemplate) {
    CString ext;
    if (pTemplate) pTemplate->GetDocString(ext, CDocTemplate::filterExt);
    // A filter entry may list several extensions; the first one is the kind's.
    const int more = ext.Find(';');
    if (more >= 0) ext = ext.Left(more);
    return ext;
}

// `path` with its extension (after the last '.' of the file name) replaced.
CString CopyWithExtension(const CString& path, const CString& ext) {
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    return (dot > slash ? path.Left(dot) : path) + ext;
}

// The pattern of the copies of one template: "<folder>/_~V*<extension>";
// empty when the template or the folder is missing.
CString CopyPatternOf(CTemplateMap::templateTag tag) {
    const CString ext = CopyExtensionOf(CTemplateMap::GetTemplateMap().Get(tag));
    const CString stem = CAutoSave::GetPatternStem();
    if (ext.IsEmpty() || stem.IsEmpty()) return CString();
    return stem + "*" + ext;
}

// The paths of the files the pattern finds, at most `limit`, in the order
// the system lists them.
std::vector<CString> FindCopiesOf(const CString& pattern, size_t limit) {
    std::vector<CString> found;
    if (pattern.IsEmpty()) return found;
    const int slash = std::max(pattern.ReverseFind('/'), pattern.ReverseFind('\\'));
    const CString folder = pattern.Left(slash + 1);
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(pattern, &data);
    if (hFind == INVALID_HANDLE_VALUE) return found;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(folder + data.cFileName);
    } while (found.size() < limit && ::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return found;
}

}  // namespace

void CAutoSave::SetTickSource(TickSource source) { g_copyTickSource = source; }

CAutoSave::CAutoSave(CVtDoc* pDoc) : m_pDoc(pDoc), m_dwLastAttempt(0), m_bAttempted(FALSE) {}

CAutoSave::~CAutoSave() {
    if (!m_strTempPath.IsEmpty()) DeleteTempFile(m_strTempPath);
    if (!m_strReserved.IsEmpty()) DeleteTempFile(m_strReserved);
}

CString CAutoSave::GetFolder() {
    char data[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, data)) || !data[0]) return CString();
    const CString folder = CString(data) + kFolderBelowData;
    const int leaf = folder.ReverseFind('/');
    // The maker's and product's folders are ordinary ones; only the copies'
    // own folder is closed.
    const int made = ::SHCreateDirectoryExA(nullptr, folder.Left(leaf), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) return CString();
    return MakeCopyFolder(folder) ? folder : CString();
}

CString CAutoSave::GetPatternStem() {
    const CString folder = GetFolder();
    if (folder.IsEmpty()) return CString();
    CString prefix;
    prefix.LoadString(IDS_AUTOSAVE_PREFIX);
    return folder + "/" + prefix;
}

void CAutoSave::MakeTempName() {
    if (!m_strTempPath.IsEmpty()) return;
    const CString ext = CopyExtensionOf(m_pDoc->GetDocTemplate());
    if (ext.IsEmpty()) return;
    const CString folder = GetFolder();
    if (folder.IsEmpty()) return;
    CString prefix;
    prefix.LoadString(IDS_AUTOSAVE_PREFIX);
    // The number the service gives stays reserved (its file kept) while the
    // document lives, so that no other document, here or in another
    // process, is given the same copy; names whose copy exists already
    // belong to an earlier session and are passed over.
    std::vector<CString> passed;
    for (int attempt = 0; attempt < kCopyNameAttempts; ++attempt) {
        char name[MAX_PATH] = {};
        if (!::GetTempFileNameA(folder, prefix, 0, name)) break;
        const CString path = CopyWithExtension(name, ext);
        if (!CopyExists(path)) {
            m_strReserved = name;
            m_strTempPath = path;
            break;
        }
        passed.push_back(name);
    }
    for (const CString& name : passed) DeleteTempFile(name);
}

void CAutoSave::Save(BOOL bForced) {
    MakeTempName();
    const DWORD now = CopyClockNow();
    // Elapsed time in unsigned arithmetic stays right when the tick count
    // wraps around (every 49.7 days).
    if (!bForced && m_bAttempted && (DWORD)(now - m_dwLastAttempt) <= (DWORD)SAVE_INTERVAL) return;
    m_dwLastAttempt = now;
    m_bAttempted = TRUE;
    if (!m_pDoc->IsKindOf(RUNTIME_CLASS(CResumeDoc)) && !m_pDoc->IsKindOf(RUNTIME_CLASS(CLetterDoc))) return;
    if (!m_pDoc->IsModified() || m_strTempPath.IsEmpty()) return;
    CWaitCursor wait;
    // The copy is written beside itself and takes the old copy's place only
    // when complete: a write that fails midway keeps the last good copy.
    CMirrorFile file;
    CFileException error;
    if (!file.Open(m_strTempPath, CFile::modeCreate | CFile::modeWrite, &error)) return;
    try {
        CArchive ar(&file, CArchive::store, kCopyArchiveBuffer);
        ar.m_pDocument = m_pDoc;
        try {
            m_pDoc->Serialize(ar);
            ar.Close();
        } catch (...) {
            ar.Abort();
            throw;
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
    }
}

void DeleteTempFile(const char* path) {
    try {
        CFileStatus status;
        if (!path || !*path || !CFile::GetStatus(path, status)) return;
        // A read-only copy goes too.
        status.m_attribute = 0;
        CFile::SetStatus(path, status);
        CFile::Remove(path);
    } catch (CException* e) {
        e->Delete();
    }
}

BOOL CAutoSave::RecoverFiles() {
    const CString resumes = CopyPatternOf(CTemplateMap::tagResume);
    const CString letters = CopyPatternOf(CTemplateMap::tagLetter);
    const CString jobApps =
        CVariant::IsFeatureEnabled(CVariant::featureJobApp) ? CopyPatternOf(CTemplateMap::tagJobApp) : CString();
    if (FindCopiesOf(resumes, 1).empty() && FindCopiesOf(letters, 1).empty() && FindCopiesOf(jobApps, 1).empty())
        return FALSE;
    const BOOL bReopen = AfxMessageBox(IDS_AUTOSAVE_RECOVER, MB_YESNO) == IDYES;
    ReopenFiles(resumes, bReopen);
    ReopenFiles(letters, bReopen);
    ReopenFiles(jobApps, bReopen);
    return bReopen;
}

void CAutoSave::ReopenFiles(const CString& pattern, BOOL bReopen) {
    // Taken before any is handled: a reopened document writes its own new
    // copy into the same folder.
    for (const CString& path : FindCopiesOf(pattern, MAX_RECOVERED)) {
        // A handled copy takes its name's reservation with it.
        const CString reserved = CopyWithExtension(path, kReservedExtension);
        if (!bReopen) {
            DeleteTempFile(path);
            DeleteTempFile(reserved);
            continue;
        }
        try {
            // Opened through the application's templates, but kept off the
            // recent-file list: the copy's own name is gone a moment later.
            CWinApp* pApp = AfxGetApp();
            CDocument* pOpened = pApp && pApp->m_pDocManager ? pApp->m_pDocManager->OpenDocumentFile(path, FALSE)
                                                             : nullptr;
            auto* pDoc = dynamic_cast<CVtDoc*>(pOpened);
            if (!pDoc) continue;  // not ours to handle: the copy stays
            pDoc->TakeRecoveredCopy();
            DeleteTempFile(path);
            DeleteTempFile(reserved);
        } catch (CException* e) {
            e->Delete();
        }
    }
}
