// The seed inputs of the record list's fuzz target: an empty list, a
// contact list, a list mixing plain records and contacts, and damaged
// lists.
#include "RecordListFuzz.h"

#include "../ArchiveFuzz.h"
#include "Records.h"

namespace {

CContact* Contact(const char* company, const char* last, const char* phone) {
    auto* contact = new CContact;
    contact->SetAt(CContact::FIELD_COMPANY, company);
    contact->SetAt(CContact::FIELD_LAST, last);
    contact->SetAt(CContact::FIELD_PHONE, phone);
    return contact;
}

}  // namespace

namespace recordlist_fuzz {

int WriteSeedCorpus(const char* dir) {
    using namespace archive_fuzz;
    const std::filesystem::path folder = SeedFolder(dir);
    int n = 0;

    CRecordList empty;
    n += WriteSeed(folder, "empty", Store(empty));

    CRecordList contacts;
    contacts.AddTail(Contact("Acme", "Doe", "555"));
    contacts.AddTail(Contact("Bolt", "Roe", "556"));
    contacts.AddTail(Contact("Cogs", "Poe", "557"));
    const Bytes contactBytes = Store(contacts);
    n += WriteSeed(folder, "contacts", contactBytes);

    CRecordList mixed;
    auto* record = new CRecord;
    record->Add("one");
    record->Add("two");
    mixed.AddTail(record);
    mixed.AddTail(Contact("Dyes", "Moe", "558"));
    n += WriteSeed(folder, "mixed", Store(mixed));

    // The class name's first letter changed, and the schema changed.
    n += WriteSeed(folder, "unknown-class", Poke(contactBytes, 24, 'X'));
    n += WriteSeed(folder, "other-schema", Poke(contactBytes, 20, 2));
    n += WriteSeed(folder, "huge-count", Poke(Poke(contactBytes, 16, 0xFF), 17, 0xFF));
    n += WriteSeed(folder, "truncated", Cut(contactBytes, contactBytes.size() - 7));
    return n;
}

}  // namespace recordlist_fuzz
