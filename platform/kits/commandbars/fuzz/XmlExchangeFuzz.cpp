// Fuzz target over the XML property exchange: any input either fails to
// load or loads; a loaded document is read the way a manifest is read
// (sections of sections, their properties), and the document it gives
// back loads again with the same properties.
#include "XmlExchangeFuzz.h"

#include <XTPPropExchange.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Reads the dependencies as a manifest does; the properties joined.
std::string ReadDependencies(CXTPPropExchange* root) {
    std::string seen;
    std::unique_ptr<CXTPPropExchangeEnumerator> dependencies(root->GetEnumerator("dependency"));
    for (POSITION pos = dependencies->GetPosition(); pos != nullptr;) {
        CXTPPropExchangeSection dependency(dependencies->GetNext(pos));
        std::unique_ptr<CXTPPropExchangeEnumerator> assemblies(dependency->GetEnumerator("dependentAssembly"));
        for (POSITION at = assemblies->GetPosition(); at != nullptr;) {
            CXTPPropExchangeSection assembly(assemblies->GetNext(at));
            CXTPPropExchangeSection identity(assembly, "assemblyIdentity");
            for (const char* name : {"type", "name", "version", "processorArchitecture", "publicKeyToken"}) {
                CString value;
                PX_String(identity, name, value, "");
                seen += value.GetString();
                seen += '\n';
            }
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXTPPropExchangeXMLNode document(TRUE, "assembly");
    if (!document.LoadFromString(data, static_cast<DWORD>(size))) return 0;
    const std::string seen = ReadDependencies(&document);
    const CString xml = document.GetXML();
    CXTPPropExchangeXMLNode again(TRUE, "assembly");
    if (!again.LoadFromString(xml)) std::abort();
    if (ReadDependencies(&again) != seen) std::abort();
    return 0;
}
