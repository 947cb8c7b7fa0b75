// Helpers for the archive tests: archives over memory files and the byte
// streams they produce.
#pragma once
#include <afx.h>

#include <functional>
#include <vector>

namespace archive_test {

using Bytes = std::vector<BYTE>;

// The bytes a store archive writes when `write` fills it.
inline Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty()) {
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    return bytes;
}

// Runs `read` over a load archive of `bytes`.
inline void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The cause of the CArchiveException that `read` raises over `bytes`, or -1
// when it raises none.
inline int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Whether `action` throws an E* (which is deleted, as a catcher must).
template <class E, class F>
bool Throws(F action) {
    try {
        action();
    } catch (E* e) {
        e->Delete();
        return true;
    }
    return false;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline Bytes Text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

}  // namespace archive_test
