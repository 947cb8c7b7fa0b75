/*
 * Edits a fixed set of property strings in a dialog and saves or loads them through an archive.
 * The constructor sizes the array to COUNT, which the data exchange relies on when it indexes
 * every entry.
 */
#include "DocumentProperties.h"

#include "../resource.h"

namespace {
constexpr WORD kPropertiesVersion = 1;
}

CDocumentProperties::CDocumentProperties(CWnd* pParent)
    : CDialog2(IDD_DOCUMENT_PROPERTIES, pParent, AfxGetResourceHandle()) {
    SetHelpID(IDH_DOCUMENT_PROPERTIES);
    m_values.SetSize(COUNT);
}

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
    // Read into a local array first, so a throw in the middle of loading leaves m_values
    // untouched.
    CStringArray values;
    values.Serialize(ar);
    // Three stored strings gain two empty ones, and seven lose the last two.
    values.SetSize(COUNT);
    m_values.Copy(values);
}

BOOL CDocumentProperties::OnInitDialog() {
    CDialog2::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CDocumentProperties::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    for (int i = 0; i < COUNT; ++i) DDX_Text(pDX, IDC_DOCPROP_TITLE + i, m_values[i]);
}
