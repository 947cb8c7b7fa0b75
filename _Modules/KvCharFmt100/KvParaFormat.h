// CKvParaFormat: a paragraph format over its own 156-byte PARAFORMAT record.
#pragma once
#include "KvParaFormatBase.h"

class AFX_EXT_CLASS CKvParaFormat : public CKvParaFormatBase {
public:
    enum ALIGNMENT : int {
        ALIGNMENT_LEFT = PFA_LEFT,
        ALIGNMENT_RIGHT = PFA_RIGHT,
        ALIGNMENT_CENTER = PFA_CENTER,
    };
    typedef CTriState<ALIGNMENT, ALIGNMENT_LEFT> CTriState_ALIGNMENT;

    CKvParaFormat();
    CKvParaFormat(const PARAFORMAT& pf);
    CKvParaFormat(const CKvParaFormat& other);
    // Clear, then copy the smaller of the source's cbSize and the own cbSize
    // from the start of the source, cbSize included.
    void operator=(const PARAFORMAT& pf);
    CKvParaFormat& operator=(const CKvParaFormat& other);

    void Clear();
    const PARAFORMAT& GetPARAFORMAT() const { return m_pf; }

    CTriState_ALIGNMENT GetAlignment() const;
    void SetAlignment(const CTriState_ALIGNMENT& value);

protected:
    void _Construct() { Clear(); }

    PARAFORMAT m_pf;
};

typedef CKvParaFormat::CTriState_ALIGNMENT CTriState_ALIGNMENT;

// Copies a paragraph record into one of `ownSize` bytes that has just been
// cleared: the smaller of the two sizes, from the start, cbSize included.
void KvAssignParaRecord(void* own, UINT ownSize, const PARAFORMAT& source);
