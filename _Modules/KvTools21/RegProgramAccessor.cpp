// Walking a compiled program's node chains.
#include "RegProgramAccessor.h"

const char* CRegProgramAccessor::regnext(const char* p) {
    if (p == nullptr) return nullptr;
    const int offset = NEXT(p);
    if (offset == 0) return nullptr;
    return OP(p) == BACK ? p - offset : p + offset;
}
