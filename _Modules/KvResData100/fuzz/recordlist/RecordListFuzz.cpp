// Fuzz target over the record list and its records.  Every input must be
// refused with the class library's exception or give a list of records
// (contacts with 26 fields) that stores, loads again and stores to the
// same bytes.
#include "RecordListFuzz.h"

#include "../ArchiveFuzz.h"
#include "Records.h"

namespace {

void CheckRecords(const CRecordList& list) {
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        CObject* object = list.GetNext(pos);
        if (!object || !object->IsKindOf(RUNTIME_CLASS(CRecord))) std::abort();
        if (object->IsKindOf(RUNTIME_CLASS(CContact)) && static_cast<CContact*>(object)->GetSize() != 26)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > archive_fuzz::kMaxInput) return 0;
    const archive_fuzz::Bytes input(data, data + size);
    CRecordList list;
    if (archive_fuzz::LoadFrom(list, input)) {
        CheckRecords(list);
        archive_fuzz::CheckStoresStably(list);
    }
    // A second load into the same list replaces what the first left.
    archive_fuzz::LoadFrom(list, input);
    CheckRecords(list);
    return 0;
}
