// docgen: document sources to document bytes and back.
//
//   docgen compile <source.txt> <document>
//   docgen decompile <kind> <document> <source.txt>
//
// Both run the document model as the program does, with the rich-text
// front end's hidden editors, in a session of their own.
#include <fstream>
#include <iostream>
#include <iterator>

#include "DocSession.h"
#include "DocSource.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAll(const char* path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), (std::streamsize)size);
    out.close();
    return !out.fail();
}

int Usage() {
    std::cerr << "usage: docgen compile <source.txt> <document>\n"
                 "       docgen decompile <resume|letter|envelope> <document> <source.txt>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (!((command == "compile" && argc == 4) || (command == "decompile" && argc == 5))) return Usage();
    docgen::DocSession session;
    if (!session.ok()) {
        std::cerr << "docgen: the rich-text editors do not start\n";
        return 1;
    }
    try {
        if (command == "compile") {
            std::string source;
            if (!ReadAll(argv[2], source)) {
                std::cerr << "docgen: cannot read " << argv[2] << "\n";
                return 1;
            }
            const docgen::Bytes bytes = docgen::Compile(source);
            if (!WriteAll(argv[3], bytes.data(), bytes.size())) {
                std::cerr << "docgen: cannot write " << argv[3] << "\n";
                return 1;
            }
            return 0;
        }
        std::string data;
        if (!ReadAll(argv[3], data)) {
            std::cerr << "docgen: cannot read " << argv[3] << "\n";
            return 1;
        }
        const std::string source = docgen::Decompile(docgen::Bytes(data.begin(), data.end()), argv[2]);
        if (!WriteAll(argv[4], source.data(), source.size())) {
            std::cerr << "docgen: cannot write " << argv[4] << "\n";
            return 1;
        }
        return 0;
    } catch (const docgen::SourceError& e) {
        std::cerr << "docgen: " << (command == "compile" ? argv[2] : argv[3]) << ": " << e.what() << "\n";
    } catch (CException* e) {
        char message[512] = {};
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        std::cerr << "docgen: the document does not read" << (message[0] ? ": " : "") << message << "\n";
    }
    return 1;
}
