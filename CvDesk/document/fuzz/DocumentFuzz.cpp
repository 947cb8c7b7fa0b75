// Fuzz target over the document file.  Every input must either be refused
// with one of the class library's exceptions, or give a document that
// saves and reads back, and whose bytes, read and saved once more, no
// longer change.  Each input gets a fresh document; the document model
// runs with the rich-text front end's hidden editors, started once for the
// process.
#include "DocumentFuzz.h"

#include <DocSession.h>
#include <DocSource.h>
#include <platform/testing.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "document/VtDoc.h"

namespace {

// Documents are a few kilobytes; far larger inputs only slow the search.
constexpr size_t kMaxInput = 1 << 18;
constexpr WORD kLetterKind = 38;

docgen::DocSession& Session() {
    static docgen::DocSession* session = new docgen::DocSession;  // lives as long as the process
    if (!session->ok()) std::abort();
    return *session;
}

std::unique_ptr<CVtDoc> DocumentFor(WORD kind) {
    return docgen::NewDocument(kind == kLetterKind ? "letter" : "resume");
}

// The bytes read into a new document and saved again; a saved document
// that does not read ends the run.
docgen::Bytes ReadAndStore(WORD kind, const docgen::Bytes& bytes) {
    std::unique_ptr<CVtDoc> doc = DocumentFor(kind);
    try {
        docgen::Load(*doc, bytes);
    } catch (CException* e) {
        e->Delete();
        std::abort();
    }
    return docgen::Store(*doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    Session();
    const docgen::Bytes input(data, data + size);
    const WORD kind = size >= 6 ? (WORD)(data[4] | data[5] << 8) : 0;
    {
        std::unique_ptr<CVtDoc> doc = DocumentFor(kind);
        bool loaded = true;
        try {
            docgen::Load(*doc, input);
        } catch (CException* e) {
            e->Delete();
            loaded = false;
        }
        if (loaded) {
            // A saved document must read.  A bullet field whose face was
            // given in other letters is saved in the face's own spelling
            // and, read back, in the capitals the editor gives back; from
            // then on the bytes stay the same.
            const docgen::Bytes once = docgen::Store(*doc);
            const docgen::Bytes twice = ReadAndStore(kind, once);
            if (ReadAndStore(kind, twice) != twice) std::abort();
        }
    }
    // The refusals' messages were answered by the headless message box.
    platform::testing::ClearRecordedMessageBoxes();
    return 0;
}
