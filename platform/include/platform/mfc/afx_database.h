// CLongBinary: the value of a long-binary database column, a movable
// global memory block and the length of the data in it.
#pragma once
#include <platform/mfc/afx_core.h>

class PLATFORM_API CLongBinary : public CObject {
    DECLARE_DYNAMIC(CLongBinary)
public:
    CLongBinary();
    // Frees the block.
    ~CLongBinary() override;
    CLongBinary(const CLongBinary&) = delete;
    CLongBinary& operator=(const CLongBinary&) = delete;

    HGLOBAL m_hData;
    SIZE_T m_dwDataLength;
};
