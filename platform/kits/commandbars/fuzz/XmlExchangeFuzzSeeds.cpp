// The seed inputs of the XML exchange's fuzz target: manifests as programs
// carry them, with namespaces, prefixes, entities, comments and a DTD.
#include "XmlExchangeFuzz.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace xml_exchange_fuzz {

int WriteSeedCorpus(const char* dir) {
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"manifest",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
         "  <dependency><dependentAssembly>\n"
         "    <assemblyIdentity type=\"win32\" name=\"Microsoft.VC90.CRT\" version=\"9.0.30729.4148\"\n"
         "      processorArchitecture=\"x86\" publicKeyToken=\"1fc8b3b9a1e18e3b\"/>\n"
         "  </dependentAssembly></dependency>\n"
         "  <dependency><dependentAssembly>\n"
         "    <assemblyIdentity type=\"win32\" name=\"Common-Controls\" version=\"6.0.0.0\" language=\"*\"/>\n"
         "  </dependentAssembly></dependency>\n"
         "</assembly>\n"},
        {"prefixed",
         "<a:assembly xmlns:a=\"urn:x\"><!-- note --><a:dependency><a:dependentAssembly>"
         "<a:assemblyIdentity name=\"caf&#233; &amp; co\" version=\"1\"/></a:dependentAssembly></a:dependency>"
         "<trustInfo><security/></trustInfo></a:assembly>"},
        {"latin1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><assembly><dependency><dependentAssembly>"
         "<assemblyIdentity name=\"r\xE9sum\xE9\"/></dependentAssembly></dependency></assembly>"},
        {"dtd",
         "<?xml version=\"1.0\"?><!DOCTYPE assembly [<!ENTITY n \"Microsoft.VC90.CRT\">]>"
         "<assembly><dependency><dependentAssembly><assemblyIdentity name=\"&n;\"/>"
         "</dependentAssembly></dependency></assembly>"},
        {"empty-sections", "<assembly><dependency/><dependency><dependentAssembly/></dependency></assembly>"},
    };
    std::filesystem::create_directories(dir);
    int written = 0;
    for (const auto& [name, text] : seeds) {
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
        out << text;
        written += out.good() ? 1 : 0;
    }
    return written;
}

}  // namespace xml_exchange_fuzz
