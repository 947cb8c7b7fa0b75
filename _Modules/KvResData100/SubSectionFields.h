// The content of an item of a section: a numbered list of typed fields,
// each holding one string whose meaning its kind decides (plain text, a
// yes/no flag, a number, a bullet as RTF, formatted text as RTF, a letter
// greeting as RTF).  The container saves the fields as one list of
// strings, so an item's saved form does not depend on its fields' kinds.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include <KvParaFormat2.h>

#include "BulletStyle.h"
#include "FontTable.h"
#include "LetterGreetingStyle.h"

class CRTFPlus;

class AFX_EXT_CLASS CSubSectionField : public CObject {
    DECLARE_DYNAMIC(CSubSectionField)
public:
    ~CSubSectionField() override;

    // Every kind defines these; the base Set stores the text.
    virtual void Set(const char* text) = 0;
    virtual CString Get() const = 0;
    virtual BOOL IsEmpty() const = 0;
    // In the exchanges bToVariable is TRUE when the value goes from the
    // field to the variable, FALSE when the field takes the variable's
    // value.  The kinds that have no such value do nothing.
    virtual void Exchange(int* pValue, BOOL bToVariable);
    virtual void Exchange(CRTFPlus* pValue, BOOL bToVariable);
    virtual void ExchangeBOOL(int* pValue, BOOL bToVariable);

    int GetLength() const { return m_strText.GetLength(); }

protected:
    CSubSectionField();

    CString m_strText;
};

// Plain text.
class AFX_EXT_CLASS CSubSectionFieldASCII : public CSubSectionField {
    DECLARE_DYNAMIC(CSubSectionFieldASCII)
public:
    CSubSectionFieldASCII();
    void Set(const char* text) override;
    CString Get() const override { return m_strText; }
    BOOL IsEmpty() const override { return m_strText.IsEmpty(); }
};

// "Y" for yes, the empty string for no.
class AFX_EXT_CLASS CSubSectionFieldBOOL : public CSubSectionField {
    DECLARE_DYNAMIC(CSubSectionFieldBOOL)
public:
    CSubSectionFieldBOOL();
    void Set(const char* text) override;
    CString Get() const override { return m_strText; }
    BOOL IsEmpty() const override { return m_strText.IsEmpty(); }
    using CSubSectionField::Exchange;
    void ExchangeBOOL(int* pValue, BOOL bToVariable) override;

    // TRUE for "Y" in either case.
    BOOL GetBOOL() const;
    void SetBOOL(BOOL value);
};

// A decimal integer.
class AFX_EXT_CLASS CSubSectionFieldNumeric : public CSubSectionField {
    DECLARE_DYNAMIC(CSubSectionFieldNumeric)
public:
    CSubSectionFieldNumeric();
    void Set(const char* text) override;
    CString Get() const override { return m_strText; }
    BOOL IsEmpty() const override { return m_strText.IsEmpty(); }
    using CSubSectionField::Exchange;
    void Exchange(int* pValue, BOOL bToVariable) override;

    // 0 when the text holds no number.
    int GetInteger() const;
    void SetInteger(int value);
};

// A bullet as the RTF of its one character.
class AFX_EXT_CLASS CSubSectionFieldBullet : public CSubSectionField {
    DECLARE_DYNAMIC(CSubSectionFieldBullet)
public:
    // The default bullet.
    CSubSectionFieldBullet();
    // Whatever the text, the field holds a one-character bullet RTF: text
    // that is no such bullet gives the default bullet.
    void Set(const char* text) override;
    CString Get() const override { return m_strText; }
    BOOL IsEmpty() const override { return m_strText.IsEmpty(); }

    CBulletStyle GetBulletStyle() const;
    void SetBulletStyle(const CBulletStyle& style);
};

// Formatted text as RTF, whose default character format is the font
// table's entry of the field's class.
class AFX_EXT_CLASS CSubSectionFieldRTF : public CSubSectionField {
    DECLARE_DYNAMIC(CSubSectionFieldRTF)
public:
    enum FLAGS {
        FLAGS_NONE = 0x0,
        // Multi-line text whose first paragraph's format is kept and which
        // may be justified.
        FLAGS_PARAGRAPH = 0x1,
    };

    // The font table is the document's (not owned).
    CSubSectionFieldRTF(CXFontTable* pFontTable, CXFontTable::FIELD_CLASS fieldClass, int flags);
    ~CSubSectionFieldRTF() override;

    // RTF is stored as it is (RTF without characters as the empty string),
    // plain text as RTF in the field's format; the caches follow.
    void Set(const char* text) override;
    CString Get() const override { return m_strText; }
    // No characters.
    BOOL IsEmpty() const override { return m_strCachedText.IsEmpty(); }
    using CSubSectionField::Exchange;
    void Exchange(CRTFPlus* pValue, BOOL bToVariable) override;

    // The plain text of the stored RTF.
    CString GetASCII() const;
    CXFontTable::FIELD_CLASS GetFieldClass() const { return m_fieldClass; }
    int GetFlags() const { return m_flags; }
    // The first paragraph is justified.
    BOOL IsJustified() const;
    // A paragraph field with text.
    BOOL CanJustify() const;

protected:
    // The text in the field's format, as RTF.
    CString ASCIIToRTF(const char* text) const;
    void UpdateCache();
    // The font table's format of the field's class.
    CKvCharFormat2 GetDefaultCharFormat() const;

    CXFontTable::FIELD_CLASS m_fieldClass;
    int m_flags;
    CXFontTable* m_pFontTable;
    CKvParaFormat2 m_cachedParaFormat;
    CString m_strCachedText;
};

// A letter greeting: RTF whose text is the greeting style's number.
class AFX_EXT_CLASS CSubSectionFieldLetterGreeting : public CSubSectionFieldRTF {
    DECLARE_DYNAMIC(CSubSectionFieldLetterGreeting)
public:
    CSubSectionFieldLetterGreeting(CXFontTable* pFontTable, CXFontTable::FIELD_CLASS fieldClass, int flags);

    // In the font table's format while the field is empty.
    CLetterGreetingStyle GetStyle() const;
    void SetStyle(const CLetterGreetingStyle& style);
};

class AFX_EXT_CLASS CSubSectionFields : public CObject {
public:
    CSubSectionFields();
    // Deletes every field.
    ~CSubSectionFields() override;
    CSubSectionFields(const CSubSectionFields&) = delete;
    CSubSectionFields& operator=(const CSubSectionFields&) = delete;

    // The field at the index; null for an index without a field.
    virtual const CSubSectionField* operator[](int index) const;
    virtual CSubSectionField* operator[](int index);
    virtual int GetSize() const;
    virtual int GetCount() const;

    // Stores the field at the index (the array grows, new slots empty) and
    // owns it from then on.  An index that already holds a field, or a
    // negative one, keeps what it has: the field passed is deleted.
    void Add(int index, CSubSectionField* pField);

    // The field when it is an RTF field (a greeting counts), else null.
    CSubSectionFieldRTF* GetFieldRTFOrNull(int index);
    const CSubSectionFieldRTF* GetFieldRTFOrNull(int index) const;

    // The fields' texts as the class library's string array (an index
    // without a field as the empty string).  Loading sets each field from
    // its saved string; extra strings are ignored, fields beyond the saved
    // ones keep their values.  A damaged list raises the archive exception
    // before any field changes.
    void Serialize(CArchive& ar) override;

protected:
    BOOL Exists(int index) const;

    CPtrArray m_fields;
};
