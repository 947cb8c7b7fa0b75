// The document target's seeds: the blank documents and the examples made
// with docgen, and damaged forms that reach each refusal of the reader
// (short header, wrong kind, newer file, a first-version header, a bad
// body format, a file cut inside a part).
#include "DocumentFuzz.h"

#include <DocSession.h>
#include <DocSource.h>
#include <KvMapWordToThings.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace document_fuzz {
namespace {

using docgen::Bytes;

// Fills a folder with input files for the document fuzz target. WriteSeedCorpus compiles each
// listed source and writes the resulting bytes, keeping those of the blank resume. From that copy,
// Cut and SetFloat then build the damaged inputs, and a serialized bag placed behind its header
// makes the last one. Each Write yields 1 or 0, so the sum is the number of files that were really
// written.
int Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    return out ? 1 : 0;
}

// Takes the bytes by value, so the caller's resume stays whole for the next seed; input too short
// for four bytes at the offset comes back unchanged.
Bytes SetFloat(Bytes bytes, size_t at, float value) {
    if (bytes.size() >= at + 4) std::memcpy(&bytes[at], &value, 4);
    return bytes;
}

// Only ever shortens: a size at or above the present length leaves the bytes as they are.
Bytes Cut(Bytes bytes, size_t size) {
    if (size < bytes.size()) bytes.resize(size);
    return bytes;
}

}  // namespace

int WriteSeedCorpus(const char* dir) {
    const std::filesystem::path folder(dir);
    std::filesystem::create_directories(folder);
    docgen::DocSession session;
    if (!session.ok()) return 0;
    const char* sources[] = {"CvDesk/document/blank/resume.txt", "CvDesk/document/blank/letter.txt",
                             "CvDesk/document/blank/envelope.txt", "tools/docgen/examples/resume2p.txt",
                             "tools/docgen/examples/letter.txt"};
    int written = 0;
    Bytes resume;
    for (const char* path : sources) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << path << " (run inside the work tree)\n";
            return 0;
        }
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Bytes bytes = docgen::Compile(source);
        // The parent folder is part of the name because two sources are called letter.txt: they
        // become "blank-letter" and "examples-letter" instead of overwriting each other.
        const std::string stem = std::filesystem::path(path).parent_path().filename().string() + "-" +
                                 std::filesystem::path(path).stem().string();
        written += Write(folder, stem, bytes);
        // The damaged seeds below all start from this copy. If the blank resume's path changes,
        // this name must follow, or they are built from empty bytes.
        if (stem == "blank-resume") resume = bytes;
    }
    written += Write(folder, "short-header", Cut(resume, 13));
    written += Write(folder, "header-only", Cut(resume, 14));
    written += Write(folder, "cut-in-bag", Cut(resume, 40));
    written += Write(folder, "cut-in-sections", Cut(resume, resume.size() / 2));
    // The two floats patched here and below sit side by side, at bytes 10 to 13 and 6 to 9, and so
    // end exactly where the 14-byte header does.
    written += Write(folder, "newer-file", SetFloat(resume, 10, 11.5f));
    written += Write(folder, "first-version", SetFloat(resume, 6, 1.01f));
    // A bag whose body format (key 0) is 3.
    CKvMapWordToThings bag;
    bag.SetAt((WORD)0, 3);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        bag.Serialize(ar);
        // Closing flushes the archive's buffer into the file, so the length taken below covers the
        // whole bag.
        ar.Close();
    }
    Bytes format3 = Cut(resume, 14);
    const size_t bagSize = (size_t)file.GetLength();
    // Makes room behind the header first, as Read copies straight into the vector's storage.
    format3.resize(14 + bagSize);
    file.SeekToBegin();
    file.Read(format3.data() + 14, (UINT)bagSize);
    written += Write(folder, "body-format-3", format3);
    return written;
}

}  // namespace document_fuzz
