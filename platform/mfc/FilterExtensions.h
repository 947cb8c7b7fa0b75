// The file extensions of a document template's filterExt string (".rtf" or
// ".doc;.rtf", also written "*.doc;*.rtf"), each as ".ext".  Private to
// the class library's sources.
#pragma once
#include <afx.h>

#include <vector>

namespace platform::mfc {

inline std::vector<CString> FilterExtensions(const CString& filterExt) {
    std::vector<CString> extensions;
    int start = 0;
    while (start <= filterExt.GetLength()) {
        int end = filterExt.Find(';', start);
        if (end < 0) end = filterExt.GetLength();
        CString one = filterExt.Mid(start, end - start);
        one.Trim();
        if (one.Left(1) == "*") one = one.Mid(1);
        if (!one.IsEmpty()) extensions.push_back(one);
        start = end + 1;
    }
    return extensions;
}

}  // namespace platform::mfc
