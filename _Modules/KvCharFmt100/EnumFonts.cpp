/*
 * Gathers font data through the platform's callback enumeration. The base class passes its own
 * pointer as the callback parameter, and the static callback uses it to reach the virtual
 * EnumFontFamExProc of the collector that started the call. The face collector keeps one owned
 * description per face and font type and sorts after the last character set; the size collector
 * gathers twip values as map keys, so duplicates vanish, and sorts them on output. The enumeration
 * is synchronous, so the results are complete when the call returns.
 */
#include "EnumFonts.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CEnumFonts_Base, CObject)
IMPLEMENT_DYNAMIC(CEnumFonts_FontDesc, CObject)
IMPLEMENT_DYNAMIC(CEnumFonts_Faces, CEnumFonts_Base)

// ---------------------------------------------------------------------------
// CEnumFonts_Base

void CEnumFonts_Base::EnumFontFamiliesExA(CDC* pDC, BYTE nCharSet, LPCSTR lpszFaceName) {
    if (!pDC)
        return;
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfCharSet = nCharSet;
    if (lpszFaceName)
        lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    ::EnumFontFamiliesExA(pDC->GetSafeHdc(), &lf, &CEnumFonts_Base::EnumFontFamExProcStatic, (LPARAM)this, 0);
}

int CALLBACK CEnumFonts_Base::EnumFontFamExProcStatic(const LOGFONTA* plf, const TEXTMETRICA* ptm, DWORD dwFontType,
                                                      LPARAM lParam) {
    // The platform hands the extended records through the plain pointers.
    auto* self = reinterpret_cast<CEnumFonts_Base*>(lParam);
    return self->EnumFontFamExProc(reinterpret_cast<ENUMLOGFONTEXA*>(const_cast<LOGFONTA*>(plf)),
                                   reinterpret_cast<NEWTEXTMETRICEXA*>(const_cast<TEXTMETRICA*>(ptm)), dwFontType);
}

// ---------------------------------------------------------------------------
// CEnumFonts_FontDesc

CEnumFonts_FontDesc::CEnumFonts_FontDesc() : m_dwFontType(0) {
    std::memset(&m_elf, 0, sizeof m_elf);
    std::memset(&m_ntm, 0, sizeof m_ntm);
}

// Delegating to the default constructor zeroes both records first, so a null pointer leaves its
// record all zero.
CEnumFonts_FontDesc::CEnumFonts_FontDesc(DWORD dwFontType, const ENUMLOGFONTEXA* pelf, const NEWTEXTMETRICEXA* pntm)
    : CEnumFonts_FontDesc() {
    m_dwFontType = dwFontType;
    if (pelf)
        m_elf = *pelf;
    if (pntm)
        m_ntm = *pntm;
}

// CObject cannot be copied, so the base part is default-constructed.
CEnumFonts_FontDesc::CEnumFonts_FontDesc(const CEnumFonts_FontDesc& other)
    : CObject(), m_elf(other.m_elf), m_ntm(other.m_ntm), m_dwFontType(other.m_dwFontType) {}

const CEnumFonts_FontDesc& CEnumFonts_FontDesc::operator=(const CEnumFonts_FontDesc& other) {
    m_elf = other.m_elf;
    m_ntm = other.m_ntm;
    m_dwFontType = other.m_dwFontType;
    return *this;
}

namespace {
// The records are fixed arrays; a missing terminator must not run past them.
template <size_t N>
CString FixedText(const BYTE (&text)[N]) {
    return CString(reinterpret_cast<const char*>(text), (int)strnlen(reinterpret_cast<const char*>(text), N));
}
template <size_t N>
CString FixedText(const char (&text)[N]) {
    return CString(text, (int)strnlen(text, N));
}

// Repeated passes of neighbour exchanges until one pass swaps nothing: a
// stable sort, so equal entries keep the order they were reported in.
template <class T, class After>
void ExchangeSort(CArray<T, T>& items, After after) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (INT_PTR i = 0; i + 1 < items.GetSize(); ++i) {
            // The comparison must be strict: if equal neighbours counted as out of order, they
            // would be swapped in every pass and the loop would never end.
            if (after(items[i], items[i + 1])) {
                T first = items[i];
                items[i] = items[i + 1];
                items[i + 1] = first;
                swapped = true;
            }
        }
    }
}
}  // namespace

CString CEnumFonts_FontDesc::GetFaceName() const { return FixedText(m_elf.elfLogFont.lfFaceName); }
CString CEnumFonts_FontDesc::GetStyle() const { return FixedText(m_elf.elfStyle); }
CString CEnumFonts_FontDesc::GetScript() const { return FixedText(m_elf.elfScript); }
BYTE CEnumFonts_FontDesc::GetCharSet() const { return m_elf.elfLogFont.lfCharSet; }

// ---------------------------------------------------------------------------
// CEnumFonts_Faces

CEnumFonts_Faces::CEnumFonts_Faces() : m_taken(10) {}

CEnumFonts_Faces::~CEnumFonts_Faces() { RemoveAll(); }

void CEnumFonts_Faces::RemoveAll() {
    // The array holds plain pointers, and this class owns the descriptions behind them.
    for (INT_PTR i = 0; i < m_faces.GetSize(); ++i)
        delete m_faces[i];
    m_faces.RemoveAll();
    m_taken.RemoveAll();
}

void CEnumFonts_Faces::EnumFaces(CDC* pDC, const CArray<BYTE, BYTE>& charSets) {
    // This deletes the earlier descriptions, so pointers from GetAt are valid only until the next
    // enumeration or RemoveAll.
    RemoveAll();
    for (INT_PTR i = 0; i < charSets.GetSize(); ++i)
        EnumFontFamiliesExA(pDC, charSets[i], nullptr);
    Sort();
}

const CEnumFonts_FontDesc* CEnumFonts_Faces::GetAt(int index) const {
    if (index < 0 || index >= GetCount())
        AfxThrowInvalidArgException();
    return m_faces[index];
}

int CEnumFonts_Faces::EnumFontFamExProc(ENUMLOGFONTEXA* pelf, NEWTEXTMETRICEXA* pntm, DWORD dwFontType) {
    // Rejected fonts return -1 like accepted ones, since 0 would end the enumeration for the whole
    // character set.
    if (!pelf)
        return -1;
    const LOGFONTA& lf = pelf->elfLogFont;
    if (lf.lfCharSet == MAC_CHARSET)
        return -1;
    CString face = FixedText(lf.lfFaceName);
    // Vertical forms of East Asian faces are of no use in a face list.
    if (GetSystemMetrics(SM_DBCSENABLED) && face.Left(1) == "@")
        return -1;
    CString key;
    // The type is part of the key, so a face reported both as TrueType (4) and as raster (1) is
    // listed twice, while its styles and its repeats in other character sets collapse into the
    // first report.
    key.Format("%s@@%d", (LPCSTR)face, (int)dwFontType);
    void* unused = nullptr;
    if (!m_taken.Lookup(key, unused)) {
        m_taken.SetAt(key, nullptr);
        m_faces.Add(new CEnumFonts_FontDesc(dwFontType, pelf, pntm));
    }
    return -1;
}

void CEnumFonts_Faces::Sort() {
    ExchangeSort(m_faces, [](const CEnumFonts_FontDesc* a, const CEnumFonts_FontDesc* b) {
        return a->GetFaceName().Collate(b->GetFaceName()) > 0;
    });
}

// ---------------------------------------------------------------------------
// CEnumFonts_Sizes

const int CEnumFonts_Sizes::m_nStdSizesPoints[16] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

CEnumFonts_Sizes::CEnumFonts_Sizes() : m_pDC(nullptr), m_sizes(10) {}

void CEnumFonts_Sizes::AddDefaultSizes() {
    // Twips are twentieths of a point, so 8 points are stored as 160 and 72 as 1440.
    for (int points : m_nStdSizesPoints)
        m_sizes.SetAt(points * 20, nullptr);
}

void CEnumFonts_Sizes::EnumSizes(CDC* pDC, LPCSTR lpszFaceName, CArray<int, int>* pSizes, BYTE nCharSet) {
    m_sizes.RemoveAll();
    if (pDC) {
        // Raster metrics come back in the mapping mode's units: twips.
        int saved = pDC->SaveDC();
        pDC->SetMapMode(MM_TWIPS);
        m_pDC = pDC;
        EnumFontFamiliesExA(pDC, nCharSet, lpszFaceName ? lpszFaceName : "");
        m_pDC = nullptr;
        pDC->RestoreDC(saved);
    }
    // No device context, or no match for the face, leaves the map empty and gives the standard
    // list.
    if (m_sizes.IsEmpty())
        AddDefaultSizes();
    if (!pSizes)
        return;
    pSizes->RemoveAll();
    // The map is walked in hash order, hence the sort after the copy.
    POSITION pos = m_sizes.GetStartPosition();
    while (pos) {
        int size = 0;
        void* unused = nullptr;
        m_sizes.GetNextAssoc(pos, size, unused);
        pSizes->Add(size);
    }
    ExchangeSort(*pSizes, [](int a, int b) { return a > b; });
}

int CEnumFonts_Sizes::EnumFontFamExProc(ENUMLOGFONTEXA*, NEWTEXTMETRICEXA* pntm, DWORD dwFontType) {
    // A font with neither flag is a vector font and counts as scalable, like TrueType.
    bool scalable = (dwFontType & TRUETYPE_FONTTYPE) || (dwFontType & RASTER_FONTTYPE) == 0;
    if (scalable) {
        AddDefaultSizes();
        // One scalable match settles the sizes, so 0 stops the enumeration.
        return 0;
    }
    if (!pntm)
        return -1;
    // A raster font comes in one size: its character height, rounded to
    // half a point.
    int h = (int)(pntm->ntmTm.tmHeight - pntm->ntmTm.tmInternalLeading);
    // Ten twips are half a point: 163 becomes 160 and 165 becomes 170, so near-equal heights can
    // share one key.
    int size = ((h + 5) / 10) * 10;
    void* unused = nullptr;
    if (!m_sizes.Lookup(size, unused))
        m_sizes.SetAt(size, nullptr);
    return -1;
}
