// The resume, letter and envelope document: page format, font table,
// headings format, second-page heading, page background, bullet style,
// properties, undo, password and the section list; its file (a 14-byte
// header, a property bag, then eight part records); new documents from the
// built-in blank documents; documents inside sample and theme modules
// named by pseudo-paths.
#pragma once
#include <BulletStyle.h>
#include <FmtHeadings.h>
#include <FontTable.h>

#include "AutoSave.h"
#include "DocServices.h"
#include "DocumentProperties.h"
#include "FrameDocument.h"
#include "SectionList.h"
#include "UndoDoc.h"

class CBackground;
class CCharFormatEx98Array;
class CFmtPage;
class CSectionPageHeading;
class CSubSectionName;

class CVtDoc : public CKvDocument {
    DECLARE_DYNCREATE(CVtDoc)
public:
    enum { HEADER_SIZE = 14 };
    // Blank documents: 1968, or 1969 when feature 30 is off.
    enum { IDR_BLANK_DOCUMENT = 1968, IDR_BLANK_DOCUMENT_ALT = 1969 };

    CVtDoc();
    ~CVtDoc() override;

    // ---- slots the document kinds answer
    virtual UINT GetFontClassStringId(int fontClass) const;
    virtual int GetBuiltInResourceType() const { return 0; }
    virtual WORD GetFileKind() const { return 0; }
    virtual void AfterLoad() {}

    // ---- the file
    void Serialize(CArchive& ar) override;
    void WriteFileHeader(CArchive& ar);
    float ReadFileHeader(CArchive& ar);
    static CString GetFormatInfoBanner();
    // Fields 0 and 1 of the installed product version, as a number.
    static float GetProgramVersion();
    // The writer version of the archive last read into the document.
    float GetFileVersion() const;
    const BYTE* GetKeptHeader() const { return m_header; }
    // Files of program version 1.01 and older: a chunked body after the
    // header, read from the file object itself (positions from its start).
    void ReadVersion1File(CFile* pFile);
    void ReadVersion1Format(CFile* pFile);
    void ReadVersion1Section(CFile* pFile);

    // ---- life
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void OnCloseDocument() override;
    void DeleteContents() override;
    void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE) override;

    BOOL LoadFromResource(UINT nId, HMODULE hModule);
    // A new document takes the owner's name and addresses from the
    // document the user works on: FillFromDocument with the main frame's
    // active document.
    void FillFromActiveDocument();
    // From a resume: its name block into the Name section and the return
    // address; from a letter also its addressee into the letter contact
    // and the delivery address.  Any other document, and sections missing
    // on either side, change nothing.
    void FillFromDocument(CDocument* pSource);
    BOOL LoadDefaultContent();
    UINT GetBlankDocumentResource() const;
    // Closes the unmodified documents of this document's template that
    // were made by the program, and any beyond the tenth.
    void CloseIdleDocuments();
    void SetAutoCreated(BOOL bAuto) { m_bAutoCreated = bAuto ? 1 : 0; }
    BOOL IsAutoCreated() const { return m_bAutoCreated; }

    // "[CVDESK-SAMPLE]module/type/id" and "[CVDESK-THEME]module/type/id".
    static CString MakeResourcePath(const char* prefix, const char* module, int type, int id);
    static BOOL ParseResourcePath(const char* path, CString* pModule, int* pType, int* pId, BOOL* pTheme);
    static const char kSamplePrefix[];
    static const char kThemePrefix[];

    // ---- content
    CString GetPassword() const { return m_strPassword; }
    // Stores a new password (empty removes it) and marks the document modified.
    void SetPassword(const char* password);
    CSectionList& GetSectionList() { return m_sectionList; }
    CUndoDoc& GetUndoDoc() { return m_undo; }
    void SaveUndoState() { m_undo.PushDocumentState(); }
    void PushSectionUndo(CSection* pSection) { m_undo.PushSectionState(pSection); }
    CFmtPage& GetFmtPage() { return *m_pFmtPage; }
    CXFontTable& GetFontTable() { return m_fontTable; }
    CFmtHeadings& GetFmtHeadings() { return m_fmtHeadings; }
    CSectionPageHeading& GetPageHeading() { return *m_pPageHeading; }
    CBackground& GetBackground() { return *m_pBackground; }
    CBulletStyle& GetBulletStyle() { return m_bulletStyle; }
    CDocumentProperties& GetDocumentProperties() { return m_properties; }
    // ---- auto-save
    // Writes the auto-save copy (unless forced, at most once in the interval).
    void AutoSave(BOOL bForced) { m_autoSave.Save(bForced); }
    CAutoSave& GetAutoSave() { return m_autoSave; }
    // Every update after a change also auto-saves, unless the theme dialog
    // holds the document.
    virtual void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    // A document read from an auto-save copy: the template's default title,
    // modified, no path (so Save asks for a name), its own new copy.
    void TakeRecoveredCopy();

    int GetThemeHold() const { return m_nThemeHold; }
    void SetThemeHold(int nHold) { m_nThemeHold = nHold; }
    // The name in the Name section's first item, plain text.
    CString GetOwnerName();
    // The first section of the type in list order, or null.
    CSection* FindSection(int type) const { return m_sectionList.FindByType(type); }
    // The first item of the first Name section, or null.
    CSubSectionName* GetNameSubSection() const;

    // ---- font classes and character formats
    // The class's string split at its first line feed into a name and a
    // description; FALSE with both empty for a class without string.
    BOOL GetFontClassName(int fontClass, CString& name, CString& description) const;
    // The plain text as rich text in the font table's style of the class,
    // without underline when bNoUnderline.
    CString TextToRTF(const char* text, int fontClass, BOOL bNoUnderline);
    // One format per font class as the document's texts use it
    // (CGetDocCharFormat).
    void GetCharFormats(CCharFormatEx98Array& formats, BOOL bDominant);
    // Every section, the second-page heading and the page background take
    // the formats of their fields' font classes, limited to dwMask
    // (options as CSection::ApplyFieldFormats).
    void ApplyCharFormats(const CCharFormatEx98Array& formats, DWORD dwMask, int options);
    // Makes the text of every font class black.
    void ResetFontColours();

    // ---- spell-check advice
    CSpellCheckAdvisor& GetSpellCheckAdvisor() { return m_spellCheckAdvisor; }
    // Marking the document modified also tells the advisor that it changed
    // since its last spell check.
    void SetModifiedFlag(BOOL bModified = TRUE) override;

protected:
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    // The properties dialog; OK marks the document modified.
    afx_msg void OnDocumentProperties();
    // The set-password dialog over the main window.
    afx_msg void OnFilePassword();

    // The open step for a document inside a resource module.
    BOOL OpenFromResourcePath(const CString& module, int id);
    // A protected document opens only when the user gives its password;
    // refused, the document keeps nothing of what was read.
    BOOL PassPasswordGate();
    // The version-1 body behind the header the archive has just read: from
    // a duplicate of its file, or, for files that cannot be duplicated, from
    // the rest of the archive.
    void ReadVersion1Body(CArchive& ar);

    CFmtPage* m_pFmtPage;
    CXFontTable m_fontTable;
    CFmtHeadings m_fmtHeadings;
    CSectionPageHeading* m_pPageHeading;
    CBackground* m_pBackground;
    int m_nThemeHold;
    CBulletStyle m_bulletStyle;
    CDocumentProperties m_properties;
    CAutoSave m_autoSave;
    CUndoDoc m_undo;
    CString m_strPassword;
    CSectionList m_sectionList;
    CSpellCheckAdvisor m_spellCheckAdvisor;
    int m_bAutoCreated;
    BYTE m_header[HEADER_SIZE];

    DECLARE_MESSAGE_MAP()
};

class CResumeDoc : public CVtDoc {
    DECLARE_DYNCREATE(CResumeDoc)
public:
    BOOL HasToolBar(int n) const override { return n == 0 || n == 1; }
    BOOL GetToolBarInfo(int n, const UINT** ppIds, UINT* pBitmapId) const override;
    UINT GetFontClassStringId(int fontClass) const override;
    int GetBuiltInResourceType() const override { return 25; }
    WORD GetFileKind() const override { return 37; }
};

class CLetterDoc : public CVtDoc {
    DECLARE_DYNCREATE(CLetterDoc)
public:
    BOOL HasToolBar(int n) const override { return n == 0 || n == 1; }
    BOOL GetToolBarInfo(int n, const UINT** ppIds, UINT* pBitmapId) const override;
    UINT GetFontClassStringId(int fontClass) const override;
    int GetBuiltInResourceType() const override { return 26; }
    WORD GetFileKind() const override { return 38; }
    // A letter read from a blank or sample document is dated today.
    void AfterLoad() override;
};

BOOL IsResumeDocument(const CDocument* pDoc);
BOOL IsLetterDocument(const CDocument* pDoc);
