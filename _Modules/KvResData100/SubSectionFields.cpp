// Item fields of every kind and the field container.
#include "SubSectionFields.h"

#include <RTFEngine.h>
#include <RTFPlus.h>

#include <cstdio>

namespace {

constexpr const char kFieldYes[] = "Y";

}  // namespace

// ---- CSubSectionField

IMPLEMENT_DYNAMIC(CSubSectionField, CObject)

CSubSectionField::CSubSectionField() = default;

CSubSectionField::~CSubSectionField() = default;

void CSubSectionField::Set(const char* text) { m_strText = text ? text : ""; }

void CSubSectionField::Exchange(int*, BOOL) {}

void CSubSectionField::Exchange(CRTFPlus*, BOOL) {}

void CSubSectionField::ExchangeBOOL(int*, BOOL) {}

// ---- plain, flag and number

IMPLEMENT_DYNAMIC(CSubSectionFieldASCII, CSubSectionField)

CSubSectionFieldASCII::CSubSectionFieldASCII() = default;

void CSubSectionFieldASCII::Set(const char* text) { CSubSectionField::Set(text); }

IMPLEMENT_DYNAMIC(CSubSectionFieldBOOL, CSubSectionField)

CSubSectionFieldBOOL::CSubSectionFieldBOOL() = default;

void CSubSectionFieldBOOL::Set(const char* text) { CSubSectionField::Set(text); }

BOOL CSubSectionFieldBOOL::GetBOOL() const { return m_strText.CompareNoCase(kFieldYes) == 0; }

void CSubSectionFieldBOOL::SetBOOL(BOOL value) { m_strText = value ? kFieldYes : ""; }

void CSubSectionFieldBOOL::ExchangeBOOL(int* pValue, BOOL bToVariable) {
    if (!pValue) return;
    if (bToVariable)
        *pValue = GetBOOL();
    else
        SetBOOL(*pValue);
}

IMPLEMENT_DYNAMIC(CSubSectionFieldNumeric, CSubSectionField)

CSubSectionFieldNumeric::CSubSectionFieldNumeric() = default;

void CSubSectionFieldNumeric::Set(const char* text) { CSubSectionField::Set(text); }

int CSubSectionFieldNumeric::GetInteger() const {
    int value = 0;
    if (std::sscanf(m_strText, "%d", &value) != 1) value = 0;
    return value;
}

void CSubSectionFieldNumeric::SetInteger(int value) { m_strText.Format("%d", value); }

void CSubSectionFieldNumeric::Exchange(int* pValue, BOOL bToVariable) {
    if (!pValue) return;
    if (bToVariable)
        *pValue = GetInteger();
    else
        SetInteger(*pValue);
}

// ---- bullet

IMPLEMENT_DYNAMIC(CSubSectionFieldBullet, CSubSectionField)

CSubSectionFieldBullet::CSubSectionFieldBullet() { m_strText = CBulletStyle().GetBulletAsRTF(); }

void CSubSectionFieldBullet::Set(const char* text) {
    CBulletStyle style;
    if (text && *text) style.SetBulletFromRTF(text);
    m_strText = style.GetBulletAsRTF();
}

CBulletStyle CSubSectionFieldBullet::GetBulletStyle() const {
    CBulletStyle style;
    style.SetBulletFromRTF(m_strText);
    return style;
}

void CSubSectionFieldBullet::SetBulletStyle(const CBulletStyle& style) { m_strText = style.GetBulletAsRTF(); }

// ---- RTF

IMPLEMENT_DYNAMIC(CSubSectionFieldRTF, CSubSectionField)

CSubSectionFieldRTF::CSubSectionFieldRTF(CXFontTable* pFontTable, CXFontTable::FIELD_CLASS fieldClass, int flags)
    : m_fieldClass(fieldClass), m_flags(flags), m_pFontTable(pFontTable) {}

CSubSectionFieldRTF::~CSubSectionFieldRTF() = default;

void CSubSectionFieldRTF::Set(const char* text) {
    if (IRichTextEditor::IsRTF(text)) {
        // One load of the text gives both its plain form and the cache; a
        // text with no characters is kept as an empty field.
        CSubSectionField::Set(text);
        UpdateCache();
        if (!m_strCachedText.IsEmpty()) return;
        CSubSectionField::Set("");
    } else if (text && *text)
        CSubSectionField::Set(ASCIIToRTF(text));
    else
        CSubSectionField::Set("");
    UpdateCache();
}

CKvCharFormat2 CSubSectionFieldRTF::GetDefaultCharFormat() const {
    // A field without a font table (or with a class the table lacks) takes
    // a cleared entry's format.
    CCharAtt entry;
    if (m_pFontTable && m_fieldClass >= 0 && (unsigned)m_fieldClass < m_pFontTable->GetCount())
        entry = (*m_pFontTable)[m_fieldClass];
    CKvCharFormat2 cf;
    entry.CopyTo(&cf);
    return cf;
}

CString CSubSectionFieldRTF::ASCIIToRTF(const char* text) const {
    const CKvCharFormat2 cf = GetDefaultCharFormat();
    CRTFEngine engine((m_flags & FLAGS_PARAGRAPH) ? IRichTextEditor::FLAGS_NONE : IRichTextEditor::FLAGS_SINGLELINE);
    engine.Get().SetASCII(text, cf, CCharRange::rangeAll);
    return engine.Get().GetRTF(CCharRange::rangeAll);
}

void CSubSectionFieldRTF::UpdateCache() {
    CRTFEngine engine(IRichTextEditor::FLAGS_NONE);
    IRichTextEditor& editor = engine.Get();
    editor.SetRTF(m_strText, CCharRange::rangeAll);
    m_strCachedText = editor.GetASCII(CCharRange::rangeAll);
    m_cachedParaFormat.Clear();
    if (m_flags & FLAGS_PARAGRAPH) editor.GetParaFormat(&m_cachedParaFormat, CCharRangeSL(0, 0));
}

CString CSubSectionFieldRTF::GetASCII() const { return CRTFEngine::RTFToASCII(m_strText); }

BOOL CSubSectionFieldRTF::IsJustified() const {
    const CTriState_ALIGNMENT2 alignment = m_cachedParaFormat.GetAlignment2();
    return alignment.IsDefined() && alignment.GetValue() == CKvParaFormat2::ALIGNMENT2_JUSTIFY;
}

BOOL CSubSectionFieldRTF::CanJustify() const { return (m_flags & FLAGS_PARAGRAPH) && !IsEmpty(); }

void CSubSectionFieldRTF::Exchange(CRTFPlus* pValue, BOOL bToVariable) {
    if (!pValue) return;
    if (bToVariable) {
        pValue->SetDefaultCharFormat(GetDefaultCharFormat());
        pValue->SetRTF(Get());
    } else {
        Set(pValue->GetRTF());
    }
}

// ---- letter greeting

IMPLEMENT_DYNAMIC(CSubSectionFieldLetterGreeting, CSubSectionFieldRTF)

CSubSectionFieldLetterGreeting::CSubSectionFieldLetterGreeting(CXFontTable* pFontTable,
                                                               CXFontTable::FIELD_CLASS fieldClass, int flags)
    : CSubSectionFieldRTF(pFontTable, fieldClass, flags) {}

CLetterGreetingStyle CSubSectionFieldLetterGreeting::GetStyle() const {
    CLetterGreetingStyle style;
    style.SetCharFormat(GetDefaultCharFormat());
    if (!m_strText.IsEmpty()) style.SetFromRTF(m_strText);
    return style;
}

void CSubSectionFieldLetterGreeting::SetStyle(const CLetterGreetingStyle& style) { Set(style.GetAsRTF()); }

// ---- the container

CSubSectionFields::CSubSectionFields() = default;

CSubSectionFields::~CSubSectionFields() {
    for (INT_PTR i = 0; i < m_fields.GetSize(); ++i) delete static_cast<CSubSectionField*>(m_fields[i]);
    m_fields.RemoveAll();
}

const CSubSectionField* CSubSectionFields::operator[](int index) const {
    return Exists(index) ? static_cast<const CSubSectionField*>(m_fields[index]) : nullptr;
}

CSubSectionField* CSubSectionFields::operator[](int index) {
    return Exists(index) ? static_cast<CSubSectionField*>(m_fields[index]) : nullptr;
}

int CSubSectionFields::GetSize() const { return (int)m_fields.GetSize(); }

int CSubSectionFields::GetCount() const { return (int)m_fields.GetSize(); }

BOOL CSubSectionFields::Exists(int index) const {
    return index >= 0 && index < m_fields.GetSize() && m_fields[index] != nullptr;
}

void CSubSectionFields::Add(int index, CSubSectionField* pField) {
    if (index < 0 || Exists(index)) {
        delete pField;
        return;
    }
    if (index >= m_fields.GetSize()) m_fields.SetSize(index + 1);
    m_fields[index] = pField;
}

CSubSectionFieldRTF* CSubSectionFields::GetFieldRTFOrNull(int index) {
    CSubSectionField* field = (*this)[index];
    return field && field->IsKindOf(RUNTIME_CLASS(CSubSectionFieldRTF)) ? static_cast<CSubSectionFieldRTF*>(field)
                                                                         : nullptr;
}

const CSubSectionFieldRTF* CSubSectionFields::GetFieldRTFOrNull(int index) const {
    const CSubSectionField* field = (*this)[index];
    return field && field->IsKindOf(RUNTIME_CLASS(CSubSectionFieldRTF))
               ? static_cast<const CSubSectionFieldRTF*>(field)
               : nullptr;
}

void CSubSectionFields::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_fields.GetSize());
        for (int i = 0; i < GetSize(); ++i) {
            const CSubSectionField* field = (*this)[i];
            ar << (field ? field->Get() : CString());
        }
        return;
    }
    // The strings are read one after another before any field takes one,
    // so that a count larger than the data ends at the data's end instead
    // of reserving room for it, and a cut list changes nothing.
    const DWORD_PTR count = ar.ReadCount();
    CStringArray saved;
    for (DWORD_PTR i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        saved.Add(text);
    }
    const int n = (int)(saved.GetSize() < m_fields.GetSize() ? saved.GetSize() : m_fields.GetSize());
    for (int i = 0; i < n; ++i)
        if (CSubSectionField* field = (*this)[i]) field->Set(saved[i]);
}
