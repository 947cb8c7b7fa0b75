/*
 * Keeps a résumé or letter document in memory and moves it to and from its file, a built-in blank,
 * or a resource inside another module. Serialize handles both directions: a fixed header first,
 * then a property bag, then the parts in a fixed order. LoadFromResource runs the same Serialize
 * over bytes taken from a module, and new documents and pseudo-path opens both go through it.
 * Opening ends with checks on the section list and the password. The resume and letter classes
 * differ only in the answers they give to a few virtual methods.
 */
#include "VtDoc.h"

#include <KvMapWordToThings.h>
#include <KvMemFile.h>
#include <MsiInterface.h>
#include <RTFEngine.h>
#include <TemplateMap.h>
#include <Variant.h>

#include <app/PasswordCheckDlg.h>
#include <app/PasswordSetDlg.h>
#include <app/ReportFileException.h>
#include <render/FmtPage.h>

#include <cstring>
#include <vector>

#include "Background.h"
#include "Section.h"
#include "SectionKinds.h"
#include "../resource.h"

namespace {

constexpr WORD kHeaderFormat = 1;
// Stored in each header as the lowest program version allowed to read the file; ReadFileHeader
// compares the running version with it.
constexpr float kOldestReader = 11.0f;
constexpr int kBodyFormat = 2;
// A double, while the header holds a float. 1.01 stored as a float is about 1.00999999, so after
// widening it still passes the <= test in Serialize.
constexpr double kLastVersion1 = 1.01;
constexpr UINT kArchiveBuffer = 4096;
constexpr int kMaxIdleDocuments = 10;

}  // namespace

const char CVtDoc::kSamplePrefix[] = "[CVDESK-SAMPLE]";
const char CVtDoc::kThemePrefix[] = "[CVDESK-THEME]";

IMPLEMENT_DYNCREATE(CVtDoc, CKvDocument)
IMPLEMENT_DYNCREATE(CResumeDoc, CVtDoc)
IMPLEMENT_DYNCREATE(CLetterDoc, CVtDoc)

BEGIN_MESSAGE_MAP(CVtDoc, CKvDocument)
    ON_COMMAND(ID_EDIT_UNDO, &CVtDoc::OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CVtDoc::OnUpdateEditUndo)
    ON_COMMAND(ID_DOCUMENT_PROPERTIES, &CVtDoc::OnDocumentProperties)
    ON_COMMAND(ID_FILE_PASSWORD, &CVtDoc::OnFilePassword)
END_MESSAGE_MAP()

CVtDoc::CVtDoc()
    : m_pFmtPage(nullptr),
      m_pPageHeading(nullptr),
      m_pBackground(nullptr),
      m_nThemeHold(0),
      m_autoSave(this),
      m_undo(this),
      m_bAutoCreated(0) {
    // With a zeroed header GetFileVersion gives 0 until a file has been read.
    std::memset(m_header, 0, sizeof m_header);
    m_pFmtPage = new CFmtPage(this);
    m_pPageHeading = new CSectionPageHeading(this);
    m_pBackground = new CBackground(this, TRUE);
    // The OLE document base keeps the application locked while it exists.
    EnableAutomation();
}

CVtDoc::~CVtDoc() {
    delete m_pFmtPage;
    delete m_pPageHeading;
    delete m_pBackground;
    m_pFmtPage = nullptr;
    m_pPageHeading = nullptr;
    m_pBackground = nullptr;
}

// 0 means the class has no string; the derived documents return string ids for the classes they
// use.
UINT CVtDoc::GetFontClassStringId(int) const { return 0; }

// ---- the file ---------------------------------------------------------------

float CVtDoc::GetProgramVersion() {
    // Only the first two fields count: "12.5.1034" has its second dot at index 4, so Left(4) gives
    // "12.5" and the result is 12.5. Text with fewer than two dots is parsed whole, and empty or
    // unparsable text gives 0.
    CString text = CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramVersion);
    text.Trim();
    if (text.IsEmpty()) return 0.0f;
    CString number = text;
    const int first = text.Find('.');
    if (first >= 0) {
        const int second = text.Find('.', first + 1);
        number = second >= 0 ? text.Left(second) : text;
    }
    float value = 0.0f;
    if (sscanf(number, "%f", &value) != 1) value = 0.0f;
    return value;
}

// Reads from the header kept by ReadFileHeader. Saving does not update m_header, so after a save
// this is still the version of the file that was last read.
float CVtDoc::GetFileVersion() const {
    float version = 0.0f;
    std::memcpy(&version, m_header + 6, sizeof version);
    return version;
}

CString CVtDoc::GetFormatInfoBanner() {
    CString banner;
    banner.Format(
        "\r\n******************************\r\nFor file format info visit\r\n%s\r\n"
        "******************************\r\n",
        (LPCSTR)CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramFileInfoURL));
    return banner;
}

// The fields sit at offsets 0, 2, 4, 6 and 10 and fill exactly 2+2+2+4+4 = 14 bytes. They are
// copied one by one because a plain struct would be padded before the first float, which would
// shift the versions and change the file format.
void CVtDoc::WriteFileHeader(CArchive& ar) {
    BYTE header[HEADER_SIZE];
    const WORD length = HEADER_SIZE, format = kHeaderFormat, kind = GetFileKind();
    const float version = GetProgramVersion(), oldest = kOldestReader;
    std::memcpy(header + 0, &length, 2);
    std::memcpy(header + 2, &format, 2);
    std::memcpy(header + 4, &kind, 2);
    std::memcpy(header + 6, &version, 4);
    std::memcpy(header + 10, &oldest, 4);
    ar.Write(header, sizeof header);
}

// Either returns the writer's version or throws after showing a message, so Serialize never goes
// on to the body of a refused file. The bytes stay in m_header even when the file is refused.
float CVtDoc::ReadFileHeader(CArchive& ar) {
    std::memset(m_header, 0, sizeof m_header);
    const UINT read = ar.Read(m_header, sizeof m_header);
    WORD kind = 0;
    std::memcpy(&kind, m_header + 4, 2);
    // The kind must equal the one of this document class: a letter file (38) read into a resume
    // document (37) is refused. The count is tested as well, since a short read leaves zeros in
    // the rest of the buffer and the base class's own kind is 0.
    if (read < sizeof m_header || kind != GetFileKind()) {
        AfxMessageBox(IDS_FILE_NOT_COMPATIBLE, MB_OK);
        AfxThrowFileException(CFileException::genericException);
    }
    float oldest = 0.0f;
    std::memcpy(&oldest, m_header + 10, 4);
    // Headers written here carry 11.0, so a program whose version parses as 10.5 refuses them,
    // while 11.0 itself is accepted.
    if (GetProgramVersion() < oldest) {
        AfxMessageBox(IDS_FILE_FROM_NEWER_VERSION, MB_ICONERROR);
        AfxThrowFileException(CFileException::invalidFile);
    }
    return GetFileVersion();
}

void CVtDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteFileHeader(ar);
        // The keys are part of the file format: 0 body format, 1 password, 2 banner text, 3
        // product code, 4 program version. Loading looks up only 0 and 1; a new entry needs a key
        // of its own.
        CKvMapWordToThings bag;
        bag.SetAt((WORD)0, kBodyFormat);
        bag.SetAt((WORD)1, m_strPassword);
        bag.SetAt((WORD)2, GetFormatInfoBanner());
        bag.SetAt((WORD)3, CMsiInterface::GetMsiInterface().GetProductCode());
        bag.SetAt((WORD)4, CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramVersion));
        bag.Serialize(ar);
    } else {
        if ((double)ReadFileHeader(ar) <= kLastVersion1) {
            // Files of the first program version have a body of their own.
            ReadVersion1Body(ar);
            return;
        }
        CKvMapWordToThings bag;
        bag.Serialize(ar);
        // Starting from 0 makes the check below refuse a bag whose lookup supplies no format.
        // Formats 1 and 2 are both read in the same way, though only 2 is written.
        int format = 0;
        bag.Lookup((WORD)0, format);
        bag.Lookup((WORD)1, m_strPassword);
        if (format != 1 && format != 2) AfxThrowArchiveException(CArchiveException::genericException);
    }
    // The records carry no tags that this method checks, so their order is the format. Both
    // directions share these lines; moving, adding or dropping one makes existing files
    // unreadable.
    m_pFmtPage->Serialize(ar);
    m_fontTable.Serialize(ar);
    m_pPageHeading->Serialize(ar);
    m_bulletStyle.Serialize(ar);
    m_fmtHeadings.Serialize(ar);
    m_sectionList.Serialize(ar, this);
    m_properties.Serialize(ar);
    m_pBackground->Serialize(ar);
}

// ---- new documents and resources --------------------------------------------

UINT CVtDoc::GetBlankDocumentResource() const {
    return CVariant::IsFeatureEnabled(CVariant::featureContactResource) ? IDR_BLANK_DOCUMENT
                                                                         : IDR_BLANK_DOCUMENT_ALT;
}

// Returns FALSE when the resource is missing, but lets exceptions from Serialize pass to the
// caller. The resource type comes from the document class, so a letter looks among type 26 and a
// resume among type 25. AfterLoad is called here and not in OnOpenDocument's ordinary file branch,
// which is why a saved letter keeps its date.
BOOL CVtDoc::LoadFromResource(UINT nId, HMODULE hModule) {
    HRSRC hResource = ::FindResourceA(hModule, MAKEINTRESOURCEA(nId), MAKEINTRESOURCEA(GetBuiltInResourceType()));
    if (!hResource) return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    const void* pBytes = hData ? ::LockResource(hData) : nullptr;
    if (!pBytes) return FALSE;
    const DWORD size = ::SizeofResource(hModule, hResource);
    CKvMemFile file(1024, size);
    file.CopyMemoryIn(static_cast<const BYTE*>(pBytes), size);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ar.m_pDocument = this;
    try {
        Serialize(ar);
    } catch (...) {
        // Abort closes the archive without throwing, so the original exception can travel on while
        // the archive and file are destroyed.
        ar.Abort();
        throw;
    }
    ar.Close();
    file.Close();
    AfterLoad();
    return TRUE;
}

// Mostly a matter of order: old content goes first, then the blank is read, and only then are page
// format and bullet style set, because Serialize would overwrite them. The auto-created mark lets
// CloseIdleDocuments close the document as long as it stays unmodified.
BOOL CVtDoc::LoadDefaultContent() {
    DeleteContents();
    if (!LoadFromResource(GetBlankDocumentResource(), AfxGetResourceHandle())) return FALSE;
    SetAutoCreated(TRUE);
    m_pFmtPage->SetDefaults();
    m_bulletStyle.SetPredefined(0);
    return TRUE;
}

BOOL CVtDoc::OnNewDocument() {
    CWaitCursor wait;
    if (!CKvDocument::OnNewDocument()) return FALSE;
    if (!LoadDefaultContent()) return FALSE;
    FillFromActiveDocument();
    return TRUE;
}

void CVtDoc::FillFromActiveDocument() { FillFromDocument(CTemplateMap::GetActiveDocument()); }

// The kind of the source is decided by its template, not its class, so a document without a
// template supplies nothing. Each target section is optional and is tested on its own.
void CVtDoc::FillFromDocument(CDocument* pSource) {
    // The contact list, the third source of addressees, comes with the
    // contacts module.
    auto* pFrom = dynamic_cast<CVtDoc*>(pSource);
    if (!pFrom || pFrom == this) return;
    const BOOL bLetter = IsLetterDocument(pFrom);
    if (!bLetter && !IsResumeDocument(pFrom)) return;
    auto* pName = dynamic_cast<CSectionName*>(m_sectionList.FindByType(CSectionBase::ST_NAME));
    auto* pContact = dynamic_cast<CSectionLetterContact*>(m_sectionList.FindByType(CSectionBase::ST_LETTER_CONTACT));
    auto* pReturn = dynamic_cast<CSectionEnvelope*>(m_sectionList.FindByType(CSectionBase::ST_ENVELOPE_RETURN));
    auto* pDelivery = dynamic_cast<CSectionEnvelope*>(m_sectionList.FindByType(CSectionBase::ST_ENVELOPE_DELIVERY));
    if (const auto* pFromName = dynamic_cast<CSectionName*>(pFrom->m_sectionList.FindByType(CSectionBase::ST_NAME))) {
        if (pName) pName->CopyTextFrom(*pFromName);
        if (pReturn) pReturn->SetReturnAddressFromName(*pFromName);
    }
    if (!bLetter) return;
    if (const auto* pFromContact =
            dynamic_cast<CSectionLetterContact*>(pFrom->m_sectionList.FindByType(CSectionBase::ST_LETTER_CONTACT))) {
        if (pContact) pContact->CopyPlainFrom(*pFromContact);
        if (pDelivery) pDelivery->SetDeliveryAddressFrom(*pFromContact);
    }
}

CString CVtDoc::MakeResourcePath(const char* prefix, const char* module, int type, int id) {
    CString path;
    path.Format("%s%s/%d/%d", prefix, module, type, id);
    return path;
}

// Splits from the right, so the module may itself contain slashes:
// "[CVDESK-SAMPLE]C:/mods/a.dll/25/7" has a prefix of 15 characters and gives module
// "C:/mods/a.dll", type 25 and id 7. The out parameters may be null and are written only on
// success. FALSE means an ordinary path, which callers then treat as a file name.
BOOL CVtDoc::ParseResourcePath(const char* path, CString* pModule, int* pType, int* pId, BOOL* pTheme) {
    CString text(path ? path : "");
    BOOL theme = FALSE;
    int prefix = 0;
    if (text.Left((int)std::strlen(kSamplePrefix)) == kSamplePrefix) {
        prefix = (int)std::strlen(kSamplePrefix);
    } else if (text.Left((int)std::strlen(kThemePrefix)) == kThemePrefix) {
        prefix = (int)std::strlen(kThemePrefix);
        theme = TRUE;
    } else {
        return FALSE;
    }
    const int lastSlash = text.ReverseFind('/');
    // A slash found inside the prefix does not count as a separator.
    if (lastSlash < prefix) return FALSE;
    const CString head = text.Left(lastSlash);
    const int typeSlash = head.ReverseFind('/');
    if (typeSlash < prefix) return FALSE;
    int type = 0, id = 0;
    if (sscanf(head.Mid(typeSlash + 1), "%d", &type) != 1 || sscanf(text.Mid(lastSlash + 1), "%d", &id) != 1)
        return FALSE;
    if (pModule) *pModule = head.Mid(prefix, typeSlash - prefix);
    if (pType) *pType = type;
    if (pId) *pId = id;
    if (pTheme) *pTheme = theme;
    return TRUE;
}

// Turns load exceptions into FALSE and drops whatever was read up to then. The module is released
// last, because the resource bytes belong to it and are valid only while it is loaded.
BOOL CVtDoc::OpenFromResourcePath(const CString& module, int id) {
    HMODULE hModule = ::LoadLibraryA(module);
    BOOL result = FALSE;
    try {
        if (hModule && CKvDocument::OnNewDocument()) result = LoadFromResource((UINT)id, hModule);
    } catch (CException* e) {
        e->Delete();
        DeleteContents();
        result = FALSE;
    }
    if (hModule) ::FreeLibrary(hModule);
    return result;
}

BOOL CVtDoc::OnOpenDocument(LPCSTR lpszPathName) {
    CWaitCursor wait;
    CString module;
    int type = 0, id = 0;
    BOOL result = FALSE;
    if (ParseResourcePath(lpszPathName, &module, &type, &id, nullptr)) {
        result = OpenFromResourcePath(module, id);
    } else {
        CFileStatus status;
        // A file shorter than the 14-byte header cannot be a document, so it is reported here and
        // never reaches the base class's open.
        if (!CFile::GetStatus(lpszPathName, status) || status.m_size < HEADER_SIZE) {
            CFileException e(CFileException::invalidFile, -1, lpszPathName);
            AfxMessageBox(ReportFileException(&e), MB_ICONERROR);
            DeleteContents();
            return FALSE;
        }
        result = CKvDocument::OnOpenDocument(lpszPathName);
    }
    // A document without sections counts as a failed open even if reading succeeded. The password
    // is asked for only after a successful read, since it arrives in the property bag.
    if (m_sectionList.IsEmpty()) return FALSE;
    if (result && !PassPasswordGate()) return FALSE;
    return result;
}

BOOL CVtDoc::PassPasswordGate() {
    if (m_strPassword.IsEmpty()) return TRUE;
    CPasswordCheckDlg dialog(this, nullptr);
    if (dialog.DoModal() == IDOK) return TRUE;
    DeleteContents();
    // DeleteContents does not touch the password, so it has to be cleared separately.
    m_strPassword.Empty();
    return FALSE;
}

BOOL CVtDoc::OnSaveDocument(LPCSTR lpszPathName) { return CKvDocument::OnSaveDocument(lpszPathName); }

// Pseudo-paths never reach the base class, so they become neither the document's path nor a
// recent-file entry. For a sample, the string with the same number as the document resource serves
// as the title.
void CVtDoc::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    CString module;
    int type = 0, id = 0;
    BOOL theme = FALSE;
    if (!ParseResourcePath(lpszPathName, &module, &type, &id, &theme)) {
        CKvDocument::SetPathName(lpszPathName, bAddToMRU);
        return;
    }
    // Theme documents keep the title and path they had.
    if (theme) return;
    // A sample takes its title from the module; it has no path, so the
    // first save asks for a name.
    if (HMODULE hModule = ::LoadLibraryA(module)) {
        char title[1024] = {};
        if (::LoadStringA(hModule, (UINT)id, title, sizeof title) > 0) SetTitle(title);
        ::FreeLibrary(hModule);
    }
}

void CVtDoc::DeleteContents() {
    CWaitCursor wait;
    // Undo steps for sections go before the sections themselves are deleted, so none outlives its
    // section.
    m_undo.DropSectionSteps();
    m_sectionList.RemoveAndDeleteAll();
    m_fontTable.SetToDefault();
    if (m_pBackground) {
        m_pBackground->GetImages().DeleteAll();
        m_pBackground->GetBorder().SetOn(FALSE);
    }
    CKvDocument::DeleteContents();
}

void CVtDoc::OnCloseDocument() {
    const BOOL bAutoDelete = m_bAutoDelete;
    // MFC deletes an auto-delete document as soon as its last view goes. Switching this off keeps
    // the object alive while its frames are destroyed in the loop.
    m_bAutoDelete = FALSE;
    for (;;) {
        // Starts again from the first view each time, because destroying a frame removes its views
        // from the list and would leave a saved position invalid.
        POSITION pos = GetFirstViewPosition();
        if (!pos) break;
        CView* pView = GetNextView(pos);
        // The direct parent may be a splitter or another window, so the search climbs to the MDI
        // child frame.
        CWnd* pFrame = pView->GetParent();
        while (pFrame && !pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) pFrame = pFrame->GetParent();
        if (!pFrame) break;
        PreCloseFrame(static_cast<CFrameWnd*>(pFrame));
        pFrame->DestroyWindow();
    }
    m_bAutoDelete = bAutoDelete;
    // With the flag restored the base class may delete this object, so nothing may use a member
    // after this call.
    CKvDocument::OnCloseDocument();
}

void CVtDoc::CloseIdleDocuments() {
    CDocTemplate* pTemplate = GetDocTemplate();
    if (!pTemplate) return;
    // Closing a document takes it out of the template's list, so the pointers are gathered first
    // and closed in a second pass.
    std::vector<CVtDoc*> documents;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
        if (auto* pDoc = dynamic_cast<CVtDoc*>(pTemplate->GetNextDoc(pos))) documents.push_back(pDoc);
    int kept = 0;
    for (CVtDoc* pDoc : documents) {
        if (pDoc == this || pDoc->IsModified() || pDoc->GetThemeHold()) continue;
        // Auto-created documents are closed without being counted. Of 12 other idle documents, the
        // first ten in template order stay and the last two are closed; this document, modified
        // ones and those on theme hold are skipped before the count.
        if (pDoc->IsAutoCreated() || ++kept > kMaxIdleDocuments) pDoc->OnCloseDocument();
    }
}

void CVtDoc::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    if (!m_nThemeHold) AutoSave(FALSE);
    CKvDocument::UpdateAllViews(pSender, lHint, pHint);
}

void CVtDoc::TakeRecoveredCopy() {
    if (CDocTemplate* pTemplate = GetDocTemplate()) pTemplate->SetDefaultTitle(this);
    m_strPathName.Empty();
    // The recovered content exists in no file the user has named, so the modified flag makes
    // closing ask for a save.
    SetModifiedFlag(TRUE);
    AutoSave(TRUE);
}

// Gives an empty string when there is no Name section or it has no items.
CString CVtDoc::GetOwnerName() {
    CSection* pName = m_sectionList.FindByType(CSectionBase::ST_NAME);
    CSubSection* pItem = pName ? pName->GetFirstSubSection() : nullptr;
    return pItem ? CRTFEngine::RTFToASCII(pItem->GetFieldText(0)) : CString();
}

void CVtDoc::SetPassword(const char* password) {
    m_strPassword = password ? password : "";
    SetModifiedFlag();
}

void CVtDoc::OnDocumentProperties() {
    if (m_properties.DoModal() == IDOK) SetModifiedFlag();
}

void CVtDoc::OnFilePassword() {
    CPasswordSetDlg dialog(this, AfxGetMainWnd());
    dialog.DoModal();
}

void CVtDoc::OnEditUndo() { m_undo.Undo(); }

void CVtDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_undo.CanUndo()); }

// ---- resume and letter ---------------------------------------------------------

namespace {

// The entry (UINT)-1 ends the list, so new commands go before it.
const UINT kDocumentToolBar[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, (UINT)-1};

BOOL DocumentToolBarInfo(int n, const UINT** ppIds, UINT* pBitmapId) {
    if (n != 0 || !ppIds || !pBitmapId) return FALSE;
    *ppIds = kDocumentToolBar;
    *pBitmapId = IDB_DOCUMENT_TOOLBAR;
    return TRUE;
}

// Indexed directly by font class, so the order must match the CXFontTable constants. A class added
// there without an entry here gets 0, which reads as "no string".
const UINT kFontClassStrings[CXFontTable::FC_COUNT] = {
    IDS_FONTCLASS_TEXT,       IDS_FONTCLASS_NAME,   IDS_FONTCLASS_ADDRESS,  IDS_FONTCLASS_HEADING,
    IDS_FONTCLASS_EMPLOYER,   IDS_FONTCLASS_SCHOOL, IDS_FONTCLASS_TOPIC,    IDS_FONTCLASS_JOBTITLE,
    IDS_FONTCLASS_DEGREE,     IDS_FONTCLASS_DATES,  IDS_FONTCLASS_CV,       IDS_FONTCLASS_PUBLICATION,
    IDS_FONTCLASS_SUPERTEXT,
};

}  // namespace

BOOL CResumeDoc::GetToolBarInfo(int n, const UINT** ppIds, UINT* pBitmapId) const {
    return DocumentToolBarInfo(n, ppIds, pBitmapId);
}

UINT CResumeDoc::GetFontClassStringId(int fontClass) const {
    return fontClass >= 0 && fontClass < CXFontTable::FC_COUNT ? kFontClassStrings[fontClass] : 0;
}

BOOL CLetterDoc::GetToolBarInfo(int n, const UINT** ppIds, UINT* pBitmapId) const {
    return DocumentToolBarInfo(n, ppIds, pBitmapId);
}

// A letter offers just four font classes; the rest answer 0 although the shared table has strings
// for them.
UINT CLetterDoc::GetFontClassStringId(int fontClass) const {
    switch (fontClass) {
        case CXFontTable::FC_TEXT:
        case CXFontTable::FC_NAME:
        case CXFontTable::FC_ADDRESS:
        case CXFontTable::FC_SUPERTEXT: return kFontClassStrings[fontClass];
        default: return 0;
    }
}

// Goes through the whole list, so every letter contact section is dated, not just the first.
void CLetterDoc::AfterLoad() {
    for (POSITION pos = m_sectionList.GetHeadPosition(); pos;)
        if (auto* pContact = dynamic_cast<CSectionLetterContact*>(m_sectionList.GetNext(pos)))
            pContact->SetDateToday();
}

// The template itself is tested for null, as otherwise a document without a template would match a
// resume template that is not registered.
BOOL IsResumeDocument(const CDocument* pDoc) {
    CDocTemplate* pTemplate = CTemplateMap::GetTemplateMap().Get(CTemplateMap::tagResume);
    return pDoc && pTemplate && pDoc->GetDocTemplate() == pTemplate;
}

BOOL IsLetterDocument(const CDocument* pDoc) {
    CDocTemplate* pTemplate = CTemplateMap::GetTemplateMap().Get(CTemplateMap::tagLetter);
    return pDoc && pTemplate && pDoc->GetDocTemplate() == pTemplate;
}
