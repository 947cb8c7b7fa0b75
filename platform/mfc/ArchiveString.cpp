// CArchive: CString and CStringW with their escalating length prefixes.
//
//   length < 0xFF          BYTE length
//   length < 0xFFFE        0xFF, WORD length
//   length < 0xFFFFFFFF    0xFF, 0xFFFF, DWORD length
//   otherwise              0xFF, 0xFFFF, 0xFFFFFFFF, 64-bit length
//
// A WORD of 0xFFFE after the first 0xFF marks a wide string: its length
// follows in the same form, counted in UTF-16 units.  (0xFFFE itself is
// therefore never written as a WORD length: a string of 0xFFFE characters
// takes the DWORD form.)
#include <afx.h>

#include <bit>
#include <climits>
#include <string>

#include <platform/text.h>

static_assert(std::endian::native == std::endian::little,
              "wide strings are stored as little-endian UTF-16, as this machine holds them");

void AFXAPI AfxWriteStringLength(CArchive& ar, ULONGLONG nLength, BOOL bUnicode) {
    if (bUnicode) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    }
    if (nLength < 0xFF) {
        ar << static_cast<BYTE>(nLength);
        return;
    }
    ar << static_cast<BYTE>(0xFF);
    if (nLength < 0xFFFE) {
        ar << static_cast<WORD>(nLength);
        return;
    }
    ar << static_cast<WORD>(0xFFFF);
    if (nLength < 0xFFFFFFFF) {
        ar << static_cast<DWORD>(nLength);
        return;
    }
    ar << static_cast<DWORD>(0xFFFFFFFF) << nLength;
}

ULONGLONG AFXAPI AfxReadStringLength(CArchive& ar, int& nCharSize) {
    nCharSize = 1;
    BYTE bLength = 0;
    ar >> bLength;
    if (bLength < 0xFF) {
        return bLength;
    }
    WORD wLength = 0;
    ar >> wLength;
    if (wLength == 0xFFFE) {
        nCharSize = 2;
        ar >> bLength;
        if (bLength < 0xFF) {
            return bLength;
        }
        ar >> wLength;
    }
    if (wLength < 0xFFFF) {
        return wLength;
    }
    DWORD dwLength = 0;
    ar >> dwLength;
    if (dwLength < 0xFFFFFFFF) {
        return dwLength;
    }
    ULONGLONG qwLength = 0;
    ar >> qwLength;
    return qwLength;
}

namespace {

// Reads the prefix and checks that the archive holds the characters it
// announces before anything is allocated for them.
int ReadCheckedLength(CArchive& ar, int& nCharSize) {
    ULONGLONG nLength = AfxReadStringLength(ar, nCharSize);
    ar.EnsureReadable(nLength, static_cast<ULONGLONG>(nCharSize));
    if (nLength > static_cast<ULONGLONG>(INT_MAX / nCharSize)) {
        // Longer than any string can be.
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    }
    return static_cast<int>(nLength);
}

void ReadExactly(CArchive& ar, void* p, UINT nBytes) {
    if (ar.Read(p, nBytes) != nBytes) {
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
}

std::u16string ReadWideUnits(CArchive& ar, int nLength) {
    std::u16string units(static_cast<size_t>(nLength), u'\0');
    ReadExactly(ar, units.data(), static_cast<UINT>(nLength) * 2);
    return units;
}

}  // namespace

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string) {
    AfxWriteStringLength(ar, static_cast<ULONGLONG>(string.GetLength()), FALSE);
    ar.Write(string.GetString(), static_cast<UINT>(string.GetLength()));
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CStringW& string) {
    AfxWriteStringLength(ar, static_cast<ULONGLONG>(string.GetLength()), TRUE);
    ar.Write(string.GetString(), static_cast<UINT>(string.GetLength()) * 2);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CString& string) {
    int nCharSize = 1;
    int nLength = ReadCheckedLength(ar, nCharSize);
    if (nCharSize == 1) {
        CString result;
        if (nLength > 0) {
            ReadExactly(ar, result.GetBufferSetLength(nLength), static_cast<UINT>(nLength));
            result.ReleaseBuffer(nLength);
        }
        string = std::move(result);
    } else {
        string = CString(std::string_view(platform::Utf16ToAnsi(ReadWideUnits(ar, nLength))));
    }
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CStringW& string) {
    int nCharSize = 1;
    int nLength = ReadCheckedLength(ar, nCharSize);
    if (nCharSize == 2) {
        string = CStringW(std::u16string_view(ReadWideUnits(ar, nLength)));
    } else {
        std::string bytes(static_cast<size_t>(nLength), '\0');
        ReadExactly(ar, bytes.data(), static_cast<UINT>(nLength));
        string = CStringW(std::u16string_view(platform::AnsiToUtf16(bytes)));
    }
    return ar;
}
