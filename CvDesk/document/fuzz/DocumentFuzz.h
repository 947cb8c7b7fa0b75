// The document file's fuzz target: an input is a document file, read into
// a resume (or a letter when its kind word says 38) through
// CVtDoc::Serialize, so that whichever reader its header selects runs.
#pragma once

namespace document_fuzz {

// The generated documents of the corpus, made with docgen from the blank
// documents' sources and the examples (paths from the work tree), and
// their damaged forms; returns how many.
int WriteSeedCorpus(const char* dir);

}  // namespace document_fuzz
