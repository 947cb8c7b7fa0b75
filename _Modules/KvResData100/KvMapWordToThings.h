// The word-keyed property bag with which every versioned record of the
// document files opens: strings (and floats as their "%f" text), 32-bit
// integers and byte blobs, each under a 16-bit key, with a saved form that
// readers of any version can skip through.  CKvMapWordToStr is its string
// part and also serves alone as a map from a key to a string.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class AFX_EXT_CLASS CKvMapWordToStr : public CMapWordToPtr {
    DECLARE_SERIAL(CKvMapWordToStr)
public:
    CKvMapWordToStr();
    ~CKvMapWordToStr() override;
    CKvMapWordToStr(const CKvMapWordToStr&) = delete;
    CKvMapWordToStr& operator=(const CKvMapWordToStr&) = delete;

    // Replaces any string under the key by a copy of the text.
    void SetAt(WORD key, const char* text);
    // Nonzero and the string copied out when the key is present; out is
    // left alone on a miss.
    int Lookup(WORD key, CString& out) const;
    void RemoveKey(WORD key);
    void RemoveAll();

    // WORD version 2, WORD count, then key and archive string per entry.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}
};

class AFX_EXT_CLASS CKvMapWordToThings : public CObject {
    DECLARE_SERIAL(CKvMapWordToThings)
public:
    CKvMapWordToThings();
    ~CKvMapWordToThings() override;
    CKvMapWordToThings(const CKvMapWordToThings&) = delete;
    CKvMapWordToThings& operator=(const CKvMapWordToThings&) = delete;

    // Strings and floats share one key space.
    void SetAt(WORD key, const CString& text);
    int Lookup(WORD key, CString& out) const;
    void SetAt(WORD key, float value);
    int Lookup(WORD key, float& out) const;

    // int, long, byte and char share a second key space; every entry is a
    // 32-bit value (byte zero-extended, char sign-extended).
    void SetAt(WORD key, int value);
    void SetAt(WORD key, long value);
    void SetAt(WORD key, unsigned char value);
    void SetAt(WORD key, char value);
    int Lookup(WORD key, int& out) const;
    int Lookup(WORD key, long& out) const;
    int Lookup(WORD key, unsigned char& out) const;
    int Lookup(WORD key, char& out) const;

    // Blobs have the third key space.  Lookup copies at most the stored
    // length of the requested bytes; 0 for a null destination or a miss.
    void SetAt(WORD key, void* data, unsigned int length);
    int Lookup(WORD key, void* dest, unsigned int length) const;

    void RemoveKey(WORD key);
    void RemoveAll();

    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

protected:
    void RemoveBlob(WORD key);
    void RemoveAllBlobs();
    void SetInteger(WORD key, DWORD value);
    int LookupInteger(WORD key, DWORD& out) const;

    CKvMapWordToStr m_strings;
    CMapWordToPtr m_integers;
    // One block per key: a DWORD length, then that many bytes.
    CMapWordToPtr m_blobs;
};
