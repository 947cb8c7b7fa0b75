// Test and benchmark support: RTF read into a control's document from a
// string through a string stream, and a file's bytes for it.
#pragma once

#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "model/Text.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class CQLT32Ctrl;

// Reads the RTF at the position; GetRTF's result.
inline int ReadRtfString(CQLT32Ctrl* control, HDC dc, TEXT* doc, const std::string& rtf, TEXTPOS at,
                         int wholeParagraphs = 0) {
    std::vector<char> buffer(rtf.begin(), rtf.end());
    buffer.push_back('\0');
    REAL1_QLTSTREAM stream(doc, nullptr, buffer.data());
    return GetRTF(control, dc, doc, &at, &stream, wholeParagraphs);
}

// The file's bytes; false when it cannot be read.
inline bool ReadFileBytes(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
