// CRTFPlus: the rich-text value that dialogs edit and item fields
// exchange: an RTF text (empty for no text) with the default character
// format in which plain text becomes RTF and an empty field starts.
//
// Its saved form is part of the document files: the tag 23 and the
// version 1 (32-bit each), the RTF as an archive string, then the
// character format's own saved form.
#pragma once
#include <afxwin.h>

#include "KvCharFormat2.h"

class AFX_EXT_CLASS CRTFPlus : public CObject {
public:
    // The tag and version that open the saved form.
    static constexpr int kTag = 23;
    static constexpr int kVersion = 1;

    // Empty, in Arial 11 points.
    CRTFPlus();
    CRTFPlus(const CRTFPlus& other);
    ~CRTFPlus() override;
    CRTFPlus& operator=(const CRTFPlus& other);

    // A text that holds formatting but no characters is stored as the
    // empty string; any other text as it is.
    void SetRTF(const char* rtf);
    const CString& GetRTF() const { return m_strRTF; }
    CString GetASCII() const;
    // The text in the default character format; an empty text stores the
    // empty string.
    void SetASCII(const char* text);

    const CKvCharFormat2& GetDefaultCharFormat() const { return m_defaultCharFormat; }
    void SetDefaultCharFormat(const CKvCharFormat2& cf);
    // TRUE when the default format names a face and a size.
    BOOL IsCharFormatValid() const;

    // The saved form.  Loading refuses what is not this form with
    // CArchiveException: badClass for another tag, badSchema for another
    // version, endOfFile for a stream cut short.  A refused load leaves the
    // value as it was.
    void Serialize(CArchive& ar) override;

protected:
    CString m_strRTF;
    CKvCharFormat2 m_defaultCharFormat;
};
