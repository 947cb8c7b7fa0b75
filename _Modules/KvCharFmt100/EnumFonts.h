// Font enumeration for the pickers: CEnumFonts_Faces collects the distinct
// faces a device context offers in a set of character sets, sorted by name;
// CEnumFonts_Sizes collects the sizes of one face in twips, with a standard
// list for scalable fonts; CEnumFonts_FontDesc keeps what the platform
// reported for one face.  CEnumFonts_Base makes the platform call and
// dispatches its callback to the collector.
#pragma once
#include <afxcoll.h>
#include <afxtempl.h>
#include <afxwin.h>

class AFX_EXT_CLASS CEnumFonts_Base : public CObject {
    DECLARE_DYNAMIC(CEnumFonts_Base)
public:
    // Called once for each font the platform reports; non-zero continues,
    // 0 stops the enumeration.
    virtual int EnumFontFamExProc(ENUMLOGFONTEXA* pelf, NEWTEXTMETRICEXA* pntm, DWORD dwFontType) = 0;

protected:
    // Enumerates the fonts of one character set on the device context, all
    // faces or (with a face name) the styles of that face.
    void EnumFontFamiliesExA(CDC* pDC, BYTE nCharSet, LPCSTR lpszFaceName);
    static int CALLBACK EnumFontFamExProcStatic(const LOGFONTA* plf, const TEXTMETRICA* ptm, DWORD dwFontType,
                                                LPARAM lParam);
};

class AFX_EXT_CLASS CEnumFonts_FontDesc : public CObject {
    DECLARE_DYNAMIC(CEnumFonts_FontDesc)
public:
    CEnumFonts_FontDesc();
    CEnumFonts_FontDesc(DWORD dwFontType, const ENUMLOGFONTEXA* pelf, const NEWTEXTMETRICEXA* pntm);
    CEnumFonts_FontDesc(const CEnumFonts_FontDesc& other);
    const CEnumFonts_FontDesc& operator=(const CEnumFonts_FontDesc& other);

    CString GetFaceName() const;
    CString GetStyle() const;
    CString GetScript() const;
    BYTE GetCharSet() const;
    DWORD IsRasterFont() const { return m_dwFontType & RASTER_FONTTYPE; }
    DWORD IsDeviceFont() const { return m_dwFontType & DEVICE_FONTTYPE; }
    DWORD IsTrueTypeFont() const { return m_dwFontType & TRUETYPE_FONTTYPE; }
    BOOL IsVectorFont() const { return (m_dwFontType & (RASTER_FONTTYPE | TRUETYPE_FONTTYPE)) == 0; }

protected:
    ENUMLOGFONTEXA m_elf;
    NEWTEXTMETRICEXA m_ntm;
    DWORD m_dwFontType;
};

class AFX_EXT_CLASS CEnumFonts_Faces : public CEnumFonts_Base {
    DECLARE_DYNAMIC(CEnumFonts_Faces)
public:
    CEnumFonts_Faces();
    ~CEnumFonts_Faces() override;
    CEnumFonts_Faces(const CEnumFonts_Faces&) = delete;
    CEnumFonts_Faces& operator=(const CEnumFonts_Faces&) = delete;

    int EnumFontFamExProc(ENUMLOGFONTEXA* pelf, NEWTEXTMETRICEXA* pntm, DWORD dwFontType) override;
    virtual void RemoveAll();

    // Collects the faces of each character set in turn, then sorts them.
    void EnumFaces(CDC* pDC, const CArray<BYTE, BYTE>& charSets);
    int GetCount() const { return (int)m_faces.GetSize(); }
    // Throws the invalid-argument exception outside 0 .. GetCount() - 1.
    const CEnumFonts_FontDesc* GetAt(int index) const;

protected:
    // Stable exchange sort by face name in the locale's collation.
    void Sort();

    CArray<CEnumFonts_FontDesc*, CEnumFonts_FontDesc*> m_faces;
    // The "face@@type" keys already taken; the values are unused.
    CMapStringToPtr m_taken;
};

class AFX_EXT_CLASS CEnumFonts_Sizes : public CEnumFonts_Base {
public:
    CEnumFonts_Sizes();
    ~CEnumFonts_Sizes() override = default;
    CEnumFonts_Sizes(const CEnumFonts_Sizes&) = delete;
    CEnumFonts_Sizes& operator=(const CEnumFonts_Sizes&) = delete;

    int EnumFontFamExProc(ENUMLOGFONTEXA* pelf, NEWTEXTMETRICEXA* pntm, DWORD dwFontType) override;
    // The sizes of the face in twips, ascending, each once; the standard
    // sizes when the device context has no font of that name.
    void EnumSizes(CDC* pDC, LPCSTR lpszFaceName, CArray<int, int>* pSizes, BYTE nCharSet);

    static const int m_nStdSizesPoints[16];

protected:
    void AddDefaultSizes();

    CDC* m_pDC;
    CMap<int, int, void*, void*> m_sizes;
};
