#include "DocumentProperties.h"

namespace {
constexpr WORD kPropertiesVersion = 1;
}

CDocumentProperties::CDocumentProperties() { m_values.SetSize(COUNT); }

CDocumentProperties::~CDocumentProperties() = default;

CString CDocumentProperties::GetValue(int index) const {
    return index >= 0 && index < m_values.GetSize() ? m_values[index] : CString();
}

void CDocumentProperties::SetValue(int index, const char* text) {
    if (index >= 0 && index < m_values.GetSize()) m_values[index] = text ? text : "";
}

void CDocumentProperties::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kPropertiesVersion;
        m_values.Serialize(ar);
        return;
    }
    WORD version = 0;
    ar >> version;
    if (version != kPropertiesVersion) AfxThrowArchiveException(CArchiveException::genericException);
    CStringArray values;
    values.Serialize(ar);
    values.SetSize(COUNT);
    m_values.Copy(values);
}
