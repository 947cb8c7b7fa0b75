// CKvDlgTempl: a dialog template built, edited, stored and parsed in
// memory, laid out in the standard DLGTEMPLATE / DLGITEMTEMPLATE form for
// the dialog manager's indirect creation.
#pragma once
#include <afxwin.h>

#include <memory>
#include <vector>

class AFX_EXT_CLASS CKvDlgTempl : public CObject {
public:
    // One control of the template.
    class AFX_EXT_CLASS CDlgItemTempl : public CObject {
    public:
        CDlgItemTempl() = default;

        DWORD GetStyle() const { return m_dwStyle; }
        DWORD GetExStyle() const { return m_dwExStyle; }
        CRect GetRect() const { return CRect(m_x, m_y, m_x + m_cx, m_y + m_cy); }
        WORD GetID() const { return m_id; }
        // The class and the text in their template form: 0xFFFF and a
        // number, or a zero-terminated string (one 0 for no text).
        const WCHAR* GetClass() const { return m_class.data(); }
        const WCHAR* GetText() const { return m_text.data(); }
        const std::vector<BYTE>& GetCreationData() const { return m_creationData; }
        // Bytes of the item in a laid-out block, a multiple of 4.
        int GetLength() const;

        // The header, the class, the text and the creation data, each
        // variable part behind its 32-bit byte length.
        void Serialize(CArchive& ar) override;

    protected:
        friend class CKvDlgTempl;
        // Writes the item at p; returns the bytes written, padding included.
        int Write(BYTE* p) const;

        DWORD m_dwStyle = 0;
        DWORD m_dwExStyle = 0;
        short m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
        WORD m_id = 0;
        std::vector<WCHAR> m_class;
        std::vector<WCHAR> m_text;
        std::vector<BYTE> m_creationData;
    };

    CKvDlgTempl();
    ~CKvDlgTempl() override;
    CKvDlgTempl(const CKvDlgTempl&) = delete;
    CKvDlgTempl& operator=(const CKvDlgTempl&) = delete;

    // Header and fields.  A menu or class name that begins with U+FFFF,
    // the ordinal mark, is refused (FALSE) and the field kept.
    BOOL SetDlgTemplate(DWORD dwStyle, DWORD dwExStyle, short x, short y, short cx, short cy);
    BOOL SetMenuID(WORD nID);
    BOOL SetMenuNameA(const char* pszMenu);
    BOOL SetMenuNameW(const WCHAR* pszMenu);
    BOOL SetClassAtom(WORD nAtom);
    BOOL SetClassNameA(const char* pszClass);
    BOOL SetClassNameW(const WCHAR* pszClass);
    BOOL SetCaptionA(const char* pszCaption);
    BOOL SetCaptionW(const WCHAR* pszCaption);
    // A null face removes the font.
    BOOL SetFontInfoA(WORD wPointSize, const char* pszFace);
    BOOL SetFontInfoW(WORD wPointSize, const WCHAR* pszFace);

    const WCHAR* GetMenuName() const { return m_menu.data(); }
    const WCHAR* GetClassNameA() const { return m_class.data(); }
    const WCHAR* GetCaption() const { return m_caption.data(); }
    WORD GetFontInfo(const WCHAR** ppszFace) const;
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    CPoint GetPosition() const { return CPoint(m_x, m_y); }
    CSize GetSize() const { return CSize(m_cx, m_cy); }
    int GetControlCount() const { return m_cdit; }
    int GetHeaderLength() const;
    int GetLength() const;

    // Items.  Class atoms are the predefined 0x0080 (button) to 0x0085
    // (combo box); names and texts come in the ANSI code page; creation
    // data is cbCreation bytes.
    BOOL AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, WORD nClassAtom, const char* pszText,
                    WORD cbCreation = 0, WORD* pCreation = nullptr, DWORD dwExStyle = 0);
    BOOL AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, WORD nClassAtom, WORD nTextOrdinal,
                    WORD cbCreation = 0, WORD* pCreation = nullptr, DWORD dwExStyle = 0);
    BOOL AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, const char* pszClass,
                    const char* pszText, WORD cbCreation = 0, WORD* pCreation = nullptr, DWORD dwExStyle = 0);
    BOOL AddControl(WORD x, WORD y, WORD cx, WORD cy, WORD nID, DWORD dwStyle, const char* pszClass,
                    WORD nTextOrdinal, WORD cbCreation = 0, WORD* pCreation = nullptr, DWORD dwExStyle = 0);

    // The index of the first item with that id; -1 when none.
    int FindControlByID(UINT nID) const;
    // Throws the class library's invalid-argument exception for an index
    // outside the list.
    CDlgItemTempl* FindControlByPosition(UINT nIndex) const;
    CDlgItemTempl* FindControl(UINT nIDOrIndex, BOOL bByIndex) const;
    BOOL RemoveControl(UINT nIDOrIndex, BOOL bByIndex, BOOL bDelete = TRUE, CDlgItemTempl** ppRemoved = nullptr);
    BOOL MoveControl(UINT nIDOrIndex, BOOL bByIndex, UINT nNewIndex);

    // Lays the template out in a new locked local memory block; null when
    // already locked or when memory runs out.
    LPDLGTEMPLATE LockTemplate();
    void UnlockTemplate();
    // Writes the laid-out template at pBlock.  A block of the local or
    // global heap must hold GetLength() bytes; of other memory the caller
    // vouches for the room.
    BOOL CreateTemplateInMemory(void* pBlock) const;
    // Reads a laid-out template, standard or extended; the extended form's
    // help ids, font weight, italic flag and character set are dropped.
    // A block of the local or global heap is read only within its size.
    BOOL CreateTemplateFromMemory(BYTE* pBlock);
    BOOL FromResource(HINSTANCE hInstance, const char* pszName);
    BOOL FromResource(HINSTANCE hInstance, UINT nID);
    void ResetAll(BOOL bDestroying = FALSE);

    // The header, its variable fields, then the item count and each item.
    void Serialize(CArchive& ar) override;

protected:
    BOOL AddItem(std::vector<WCHAR> cls, std::vector<WCHAR> text, WORD x, WORD y, WORD cx, WORD cy, WORD nID,
                 DWORD dwStyle, WORD cbCreation, WORD* pCreation, DWORD dwExStyle);
    BOOL ReadTemplate(const BYTE* p, SIZE_T size);
    BOOL SetFont(WORD wPointSize, std::vector<WCHAR> face);
    // What a failed read leaves: no fields, no items, a zero header.
    void Clear();
    int IndexOf(UINT nIDOrIndex, BOOL bByIndex) const;

    HLOCAL m_hTemplate;
    LPDLGTEMPLATE m_pTemplate;
    std::vector<std::unique_ptr<CDlgItemTempl>> m_items;
    DWORD m_dwStyle;
    DWORD m_dwExStyle;
    WORD m_cdit;
    short m_x, m_y, m_cx, m_cy;
    WORD m_wPointSize;
    // The variable fields in template form; the face is empty without a font.
    std::vector<WCHAR> m_menu;
    std::vector<WCHAR> m_class;
    std::vector<WCHAR> m_caption;
    std::vector<WCHAR> m_face;
};
