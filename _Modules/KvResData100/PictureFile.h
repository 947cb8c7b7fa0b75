// Reading picture files and the little-endian fields in them, and the
// screen resolution by which pictures are sized (internal to the library).
#pragma once
#include <afxwin.h>

#include <vector>

namespace picture_file {

// Picture files and the pictures in documents are at most this large.
constexpr ULONGLONG kMaxBytes = 256u << 20;

inline WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
inline DWORD Dword(const BYTE* p) { return (DWORD)Word(p) | ((DWORD)Word(p + 2) << 16); }

// The whole file; false when it cannot be read or is too large.
bool ReadWhole(const char* path, std::vector<BYTE>& bytes);

// The screen's pixels per inch across and down; 96 for either when the
// screen gives none.
CSize ScreenPixelsPerInch();

}  // namespace picture_file
