// The class library's strings: CString (8-bit, code page 1252), its alias
// CStringA, and CStringW (UTF-16), with BSTR for the automation boundary.
//
// Strings have value semantics: every CString owns its characters, so a
// buffer handed out by GetBuffer or LockBuffer is never shared.  Lengths are
// explicit; a string may hold embedded NUL characters.
#pragma once
#include <compare>
#include <concepts>
#include <cstdarg>
#include <string>
#include <string_view>
#include <platform/mfc/afx_defs.h>

// The automation string type (BSTR) for CString::AllocSysString.
#include <oleauto.h>

class CStringW;

// An 8-bit string of Windows-1252 characters.
class PLATFORM_API CString {
public:
    typedef char XCHAR;
    typedef char* PXSTR;
    typedef const char* PCXSTR;
    typedef WCHAR YCHAR;
    typedef const WCHAR* PCYSTR;

    CString() = default;
    CString(const CString& stringSrc) = default;
    CString(CString&& stringSrc) noexcept = default;
    CString(std::nullptr_t) {}
    // A NUL-terminated string, or a string resource id (MAKEINTRESOURCE)
    // whose text is loaded through the module's resource chain.
    CString(LPCSTR lpsz);
    CString(const unsigned char* lpsz);
    // nLength characters, NULs included.
    CString(LPCSTR lpch, int nLength);
    // Wide text converted from UTF-16 to 1252 ('?' for what 1252 lacks).
    CString(LPCWSTR lpsz);
    CString(LPCWSTR lpch, int nLength);
    CString(const CStringW& stringSrc);
    CString(char ch, int nRepeat = 1);
    CString(WCHAR ch, int nRepeat = 1);
    // Our extension for the layer's own code.
    explicit CString(std::string_view sv) : m_str(sv) {}

    CString& operator=(const CString& stringSrc) = default;
    CString& operator=(CString&& stringSrc) noexcept = default;
    CString& operator=(std::nullptr_t);
    CString& operator=(LPCSTR lpsz);
    CString& operator=(const unsigned char* lpsz);
    CString& operator=(LPCWSTR lpsz);
    CString& operator=(const CStringW& stringSrc);
    CString& operator=(char ch);
    CString& operator=(WCHAR ch);

    CString& operator+=(const CString& string);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(LPCWSTR lpsz);
    CString& operator+=(char ch);
    CString& operator+=(unsigned char ch);
    CString& operator+=(WCHAR ch);

    // Length and access.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty();
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    template <std::integral I>
    char operator[](I nIndex) const { return GetAt(static_cast<int>(nIndex)); }
    operator LPCSTR() const { return m_str.c_str(); }
    LPCSTR GetString() const { return m_str.c_str(); }
    void SetString(LPCSTR lpsz);
    void SetString(LPCSTR lpch, int nLength);
    void Append(LPCSTR lpsz);
    void Append(LPCSTR lpch, int nLength);
    void Append(const CString& string);
    void AppendChar(char ch);
    void Truncate(int nNewLength);
    void Preallocate(int nLength);

    // Comparison: Compare is byte-wise (unsigned), CompareNoCase folds
    // case with the 1252 case map, Collate and CollateNoCase use the
    // user's collation (CompareString).  All return <0, 0 or >0.
    int Compare(LPCSTR lpsz) const;
    int Compare(const CString& string) const;
    int CompareNoCase(LPCSTR lpsz) const;
    int CompareNoCase(const CString& string) const;
    int Collate(LPCSTR lpsz) const;
    int CollateNoCase(LPCSTR lpsz) const;

    // Extraction.  Indices are clamped to the string as documented.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;
    CString Tokenize(LPCSTR pszTokens, int& iStart) const;

    // Case, order, editing.  The editing members return what the class
    // library documents: a count of changes or the new length.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR pstr);
    int Delete(int nIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(LPCSTR lpszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCSTR lpszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCSTR lpszTargets);

    // Searching: the index of the match or -1.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const;
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // Formatting with printf semantics in the C locale, whatever the
    // process locale.  Beyond standard C: %I64d/%I64u/%I64x (64-bit),
    // %I32d, %Id (pointer-sized), %S and %ls/%ws (wide string, converted),
    // %C/%lc (wide character), %hs/%hc (narrow).  %ld and %lu take the
    // platform's 32-bit LONG/DWORD.
    void AFX_CDECL Format(LPCSTR lpszFormat, ...);
    void AFX_CDECL Format(UINT nFormatID, ...);
    void FormatV(LPCSTR lpszFormat, va_list argList);
    void AFX_CDECL AppendFormat(LPCSTR lpszFormat, ...);
    void AFX_CDECL AppendFormat(UINT nFormatID, ...);
    void AppendFormatV(LPCSTR lpszFormat, va_list argList);
    // The insert form of FormatMessage: %1..%99, optionally %n!printf-spec!
    // (default !s!), %% %n %r %t %0 %. %! and %space.
    void AFX_CDECL FormatMessage(LPCSTR lpszFormat, ...);
    void AFX_CDECL FormatMessage(UINT nFormatID, ...);
    void FormatMessageV(LPCSTR lpszFormat, va_list* pArgList);

    // Loads a string resource through the resource chain (or from the given
    // module); FALSE, leaving the string empty, when there is none.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID, WORD wLanguageID);

    // Buffer access.  GetBuffer(n) returns room for at least n characters
    // plus a terminator, keeping the current text; ReleaseBuffer(n) sets the
    // length to n, or with -1 to the first NUL.
    LPSTR GetBuffer();
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength);
    void FreeExtra();
    LPSTR LockBuffer();
    void UnlockBuffer();

    // Automation and OEM conversions.
    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;
    void AnsiToOem();
    void OemToAnsi();

    // Our extensions for the layer's own code.
    const std::string& str() const { return m_str; }
    std::string_view view() const { return m_str; }

private:
    std::string m_str;
};

typedef CString CStringA;

// A string of UTF-16 units, with the members the automation code needs.
class PLATFORM_API CStringW {
public:
    typedef WCHAR XCHAR;
    typedef WCHAR* PXSTR;
    typedef const WCHAR* PCXSTR;

    CStringW() = default;
    CStringW(const CStringW& stringSrc) = default;
    CStringW(CStringW&& stringSrc) noexcept = default;
    CStringW(std::nullptr_t) {}
    CStringW(LPCWSTR lpsz);
    CStringW(LPCWSTR lpch, int nLength);
    // 1252 text converted to UTF-16.
    CStringW(LPCSTR lpsz);
    CStringW(LPCSTR lpch, int nLength);
    CStringW(const CString& stringSrc);
    CStringW(WCHAR ch, int nRepeat = 1);
    explicit CStringW(std::u16string_view sv) : m_str(sv) {}

    CStringW& operator=(const CStringW& stringSrc) = default;
    CStringW& operator=(CStringW&& stringSrc) noexcept = default;
    CStringW& operator=(std::nullptr_t);
    CStringW& operator=(LPCWSTR lpsz);
    CStringW& operator=(LPCSTR lpsz);
    CStringW& operator=(const CString& stringSrc);
    CStringW& operator=(WCHAR ch);

    CStringW& operator+=(const CStringW& string);
    CStringW& operator+=(LPCWSTR lpsz);
    CStringW& operator+=(LPCSTR lpsz);
    CStringW& operator+=(WCHAR ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    WCHAR GetAt(int nIndex) const;
    void SetAt(int nIndex, WCHAR ch);
    template <std::integral I>
    WCHAR operator[](I nIndex) const { return GetAt(static_cast<int>(nIndex)); }
    operator LPCWSTR() const { return m_str.c_str(); }
    LPCWSTR GetString() const { return m_str.c_str(); }
    void Append(LPCWSTR lpch, int nLength);
    void AppendChar(WCHAR ch) { m_str += ch; }

    // Compare is by UTF-16 unit; CompareNoCase folds the case of Latin-1,
    // Latin Extended-A, Greek and Cyrillic letters.
    int Compare(LPCWSTR lpsz) const;
    int Compare(const CStringW& string) const;
    int CompareNoCase(LPCWSTR lpsz) const;

    CStringW Mid(int nFirst) const;
    CStringW Mid(int nFirst, int nCount) const;
    CStringW Left(int nCount) const;
    CStringW Right(int nCount) const;
    int Find(WCHAR ch, int nStart = 0) const;
    int Find(LPCWSTR lpszSub, int nStart = 0) const;
    int ReverseFind(WCHAR ch) const;
    int Replace(WCHAR chOld, WCHAR chNew);
    int Replace(LPCWSTR lpszOld, LPCWSTR lpszNew);
    CStringW& MakeUpper();
    CStringW& MakeLower();
    CStringW& Trim();
    CStringW& TrimLeft();
    CStringW& TrimRight();

    LPWSTR GetBuffer();
    LPWSTR GetBuffer(int nMinBufLength);
    LPWSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra() { m_str.shrink_to_fit(); }

    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    const std::u16string& str() const { return m_str; }
    std::u16string_view view() const { return m_str; }

private:
    std::u16string m_str;
};

// Concatenation.
PLATFORM_API CString AFXAPI operator+(const CString& string1, const CString& string2);
PLATFORM_API CString AFXAPI operator+(const CString& string, LPCSTR lpsz);
PLATFORM_API CString AFXAPI operator+(LPCSTR lpsz, const CString& string);
PLATFORM_API CString AFXAPI operator+(const CString& string, char ch);
PLATFORM_API CString AFXAPI operator+(char ch, const CString& string);
PLATFORM_API CStringW AFXAPI operator+(const CStringW& string1, const CStringW& string2);
PLATFORM_API CStringW AFXAPI operator+(const CStringW& string, LPCWSTR lpsz);
PLATFORM_API CStringW AFXAPI operator+(LPCWSTR lpsz, const CStringW& string);
PLATFORM_API CStringW AFXAPI operator+(const CStringW& string, WCHAR ch);
PLATFORM_API CStringW AFXAPI operator+(WCHAR ch, const CStringW& string);

// Comparison (byte-wise, as Compare).
inline bool operator==(const CString& s1, const CString& s2) { return s1.str() == s2.str(); }
inline bool operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
inline bool operator==(const CString& s1, char ch) { return s1.GetLength() == 1 && s1.GetAt(0) == ch; }
inline std::strong_ordering operator<=>(const CString& s1, const CString& s2) { return s1.Compare(s2) <=> 0; }
inline std::strong_ordering operator<=>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <=> 0; }

inline bool operator==(const CStringW& s1, const CStringW& s2) { return s1.str() == s2.str(); }
inline bool operator==(const CStringW& s1, LPCWSTR s2) { return s1.Compare(s2) == 0; }
inline std::strong_ordering operator<=>(const CStringW& s1, const CStringW& s2) { return s1.Compare(s2) <=> 0; }
inline std::strong_ordering operator<=>(const CStringW& s1, LPCWSTR s2) { return s1.Compare(s2) <=> 0; }

// Dumps the string's text.
PLATFORM_API CDumpContext& AFXAPI operator<<(CDumpContext& dc, const CString& string);

// Sub-string iSubString (0-based) of lpszFullString, whose sub-strings are
// separated by chSep; FALSE (and an empty rString) when there are fewer.
PLATFORM_API BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString,
                                             char chSep = '\n');
// Loads string resource nIDS and replaces %1 (and %2) with the given texts.
PLATFORM_API void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
PLATFORM_API void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
// Replaces %1..%9 in lpszFormat with rglpsz[0..nString-1].
PLATFORM_API void AFXAPI AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz,
                                          int nString);
PLATFORM_API void AFXAPI AfxFormatStrings(CString& rString, UINT nIDFormat, LPCSTR const* rglpsz,
                                          int nString);

// std::hash support so that the layer can key containers by CString.
template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
