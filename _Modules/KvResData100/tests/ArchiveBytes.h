// Helpers of the content-model tests: an object's saved form as bytes, an
// object loaded from bytes, and little-endian byte builders for fixtures.
#pragma once
#include <afxwin.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace archive_bytes {

using Bytes = std::vector<BYTE>;

// What a load ended with.
constexpr int kLoaded = -1;        // no exception
constexpr int kOtherException = -2;  // an exception that is not an archive exception

template <class Fn>
Bytes StoreWith(Fn&& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Any object with Serialize(CArchive&), whether a CObject or not.
template <class Object>
Bytes Store(Object& object) {
    return StoreWith([&](CArchive& ar) { object.Serialize(ar); });
}

// Runs read over an archive of `bytes`: the cause of the archive exception
// it raised, kOtherException for any other exception, kLoaded for none.
template <class Fn>
int LoadWith(Bytes bytes, Fn&& read) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    int cause = kLoaded;
    try {
        read(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    } catch (CException* e) {
        cause = kOtherException;
        e->Delete();
    }
    ar.Abort();
    return cause;
}

template <class Object>
int Load(Object& object, Bytes bytes) {
    return LoadWith(std::move(bytes), [&](CArchive& ar) { object.Serialize(ar); });
}

// Appends little-endian values and raw text to a fixture.
class Builder {
public:
    Builder& Byte(BYTE b) { m_bytes.push_back(b); return *this; }
    Builder& Word(WORD w) { Byte((BYTE)w); return Byte((BYTE)(w >> 8)); }
    Builder& Dword(DWORD d) { Word((WORD)d); return Word((WORD)(d >> 16)); }
    Builder& Text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A string in the archive's short form (below 255 characters).
    Builder& Str(const std::string& text) { Byte((BYTE)text.size()); return Text(text); }
    Builder& Raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Builder& Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); return *this; }
    // A property bag holding only integers, in the given order.
    Builder& IntBag(std::initializer_list<std::pair<WORD, DWORD>> entries) {
        Word(1).Word(2).Word(0).Word((WORD)entries.size());
        for (const auto& [key, value] : entries) Word(key).Dword(value);
        return Word(0);
    }
    const Bytes& bytes() const { return m_bytes; }
    operator Bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// The prefixes of `whole` that stop inside it, for truncation tables.
inline std::vector<Bytes> Truncations(const Bytes& whole) {
    std::vector<Bytes> cuts;
    for (size_t n = 0; n < whole.size(); ++n) cuts.emplace_back(whole.begin(), whole.begin() + n);
    return cuts;
}

}  // namespace archive_bytes
