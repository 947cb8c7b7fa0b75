// CKvCharFormat: a character format over its own 60-byte CHARFORMATA record.
#pragma once
#include "KvCharFormatBase.h"

class AFX_EXT_CLASS CKvCharFormat : public CKvCharFormatBase {
public:
    CKvCharFormat();
    CKvCharFormat(const CKvCharFormat& other);
    CKvCharFormat& operator=(const CKvCharFormat& other);

    // All 60 bytes zero, cbSize 60: every attribute undefined.
    void Clear();
    const CHARFORMATA& GetCHARFORMAT() const { return m_cf; }

    // The version integer 1, then the record as it lies in memory.
    void Serialize(CArchive& ar) override;

protected:
    CHARFORMATA m_cf;
};
