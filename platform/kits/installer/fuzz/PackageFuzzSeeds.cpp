// The seed inputs of the package fuzz target: the queries the Property
// table answers over packages with properties and summary information.
#include "PackageFuzz.h"

#include <fstream>
#include <string>
#include <utility>

namespace package_fuzz {

int WriteSeedCorpus(const char* dir) {
    const std::pair<const char*, const char*> seeds[] = {
        {"select-one", "select Property, Value from Property where Property='ProductCode'\n"
                       "ProductCode={ABC}\nProductName=Disc\n"},
        {"select-all", "SELECT * FROM `Property`\n# a package\n[Property]\nA=1\nB = two words \n"},
        {"quoted", "select Value from Property where Property='it''s'\nit's=quoted\n"},
        {"summary", "select Value from Property\n[SummaryInformation]\n1=1252\n9={REV}\n12=2024/03/05 14:30:15\n"
                    "14=200\n[Other]\nx=y\n"},
        {"bad-query", "select Value from Property where Property='open\nA=1\n"},
    };
    int written = 0;
    for (const auto& [name, text] : seeds) {
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << text;
        ++written;
    }
    return written;
}

}  // namespace package_fuzz
