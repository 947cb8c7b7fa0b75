// The rich-text value and its saved form.
#include "RTFPlus.h"

#include "RTFEngine.h"

namespace {

// The default format of a new value: Arial, 220 twips (11 points).
constexpr const char* kDefaultFace = "Arial";
constexpr int kDefaultHeight = 220;

}  // namespace

CRTFPlus::CRTFPlus() {
    m_defaultCharFormat.SetFaceName(CTriStateString(kDefaultFace));
    m_defaultCharFormat.SetHeight(CTriStateInt(kDefaultHeight));
}

CRTFPlus::CRTFPlus(const CRTFPlus& other) : CRTFPlus() { *this = other; }

CRTFPlus::~CRTFPlus() = default;

CRTFPlus& CRTFPlus::operator=(const CRTFPlus& other) {
    m_defaultCharFormat = other.m_defaultCharFormat;
    m_strRTF = other.m_strRTF;
    return *this;
}

void CRTFPlus::SetRTF(const char* rtf) {
    // Formatting without characters is no text.
    if (rtf && *rtf && CRTFEngine::RTFToASCII(rtf).IsEmpty())
        m_strRTF.Empty();
    else
        m_strRTF = rtf;
}

CString CRTFPlus::GetASCII() const { return CRTFEngine::RTFToASCII(m_strRTF); }

void CRTFPlus::SetASCII(const char* text) {
    if (!text || !*text) {
        m_strRTF.Empty();
        return;
    }
    CRTFEngine engine(IRichTextEditor::FLAGS_NONE);
    engine.Get().SetASCII(text, m_defaultCharFormat, CCharRange::rangeAll);
    SetRTF(engine.Get().GetRTF(CCharRange::rangeAll));
}

void CRTFPlus::SetDefaultCharFormat(const CKvCharFormat2& cf) { m_defaultCharFormat = cf; }

BOOL CRTFPlus::IsCharFormatValid() const {
    const CTriStateString face = m_defaultCharFormat.GetFaceName();
    return face.IsDefined() && !face.GetString().IsEmpty() && m_defaultCharFormat.GetHeight().IsDefined();
}

void CRTFPlus::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kTag << kVersion;
        ar << m_strRTF;
        m_defaultCharFormat.Serialize(ar);
        return;
    }

    // Everything is read before anything is kept, so that a refused stream
    // leaves the value as it was.
    int tag = 0, version = 0;
    ar >> tag;
    if (tag != kTag) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    ar >> version;
    if (version != kVersion) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    CString rtf;
    ar >> rtf;
    CKvCharFormat2 format;
    format.Serialize(ar);
    m_strRTF = rtf;
    m_defaultCharFormat = format;
}
