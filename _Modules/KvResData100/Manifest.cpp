// Reading embedded manifests and checking their runtime dependencies.
#include "Manifest.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const kFieldNames[CDependentAssembly::fieldCount] = {"type", "name", "version",
                                                                 "processorArchitecture", "publicKeyToken"};

// The runtime every file of the system is built against.
constexpr const char kRuntimePrefix[] = "Microsoft.VC90";
constexpr const char kRuntimeVersion[] = "9.0.30729.4148";
constexpr const char kRuntimePublicKeyToken[] = "1fc8b3b9a1e18e3b";
constexpr const char kRuntimeProcessor[] = "x86";

constexpr WORD kManifestResourceType = 24;
constexpr WORD kProgramManifestId = 1;
constexpr WORD kLibraryManifestId = 2;

bool IsLibraryName(const char* path) {
    const size_t length = std::strlen(path);
    if (length < 3) return false;
    const char* ending = path + length - 3;
    return _stricmp(ending, "DLL") == 0 || _stricmp(ending, "OCX") == 0;
}

}  // namespace

CDependentAssembly::CDependentAssembly() = default;
CDependentAssembly::~CDependentAssembly() = default;

void CDependentAssembly::DoPropExchange(CXTPPropExchange* pPX) {
    if (pPX == nullptr || !pPX->IsLoading()) return;
    for (int i = 0; i < fieldCount; ++i) PX_String(pPX, kFieldNames[i], m_fields[i], "");
}

CString CDependentAssembly::GetField(FIELD field) const {
    return field >= 0 && field < fieldCount ? m_fields[field] : CString();
}

void CDependentAssembly::Serialize(CArchive&) {}
void CDependentAssembly::AssertValid() const {}
void CDependentAssembly::Dump(CDumpContext&) const {}

CManifest::CManifest() : CXTPPropExchangeXMLNode(TRUE, "assembly") {}

CManifest::~CManifest() {
    for (POSITION pos = m_assemblies.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CDependentAssembly*>(m_assemblies.GetNext(pos));
}

const CDependentAssembly* CManifest::GetAt(int index) const {
    POSITION pos = index >= 0 ? m_assemblies.FindIndex(index) : nullptr;
    return pos != nullptr ? static_cast<const CDependentAssembly*>(m_assemblies.GetAt(pos)) : nullptr;
}

int CManifest::Load(const char* pszPath) {
    if (pszPath == nullptr) return 0;
    HMODULE module = ::LoadLibraryExA(pszPath, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return 0;
    const int result = Load(module, IsLibraryName(pszPath) ? TRUE : FALSE);
    ::FreeLibrary(module);
    return result;
}

int CManifest::Load(HINSTANCE hModule, int bLibrary) {
    if (hModule == nullptr) return 0;
    HRSRC found = ::FindResourceA(hModule, MAKEINTRESOURCEA(bLibrary ? kLibraryManifestId : kProgramManifestId),
                                  MAKEINTRESOURCEA(kManifestResourceType));
    if (found == nullptr) return 0;
    const DWORD size = ::SizeofResource(hModule, found);
    HGLOBAL loaded = ::LoadResource(hModule, found);
    const char* bytes = loaded != nullptr ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    if (bytes == nullptr || size == 0) return 0;
    const std::string text(bytes, size);  // the parser reads up to the first zero byte
    if (!LoadFromString(text.c_str())) return 0;
    DoPropExchange(this);
    return 1;
}

BOOL CManifest::OnBeforeExchange() {
    const BOOL initialized = m_bInitialized;
    const BOOL result = CXTPPropExchangeXMLNode::OnBeforeExchange();
    m_bInitialized = initialized;
    return result;
}

void CManifest::DoPropExchange(CXTPPropExchange* pPX) {
    if (pPX == nullptr || !pPX->IsLoading() || !m_assemblies.IsEmpty()) return;
    std::unique_ptr<CXTPPropExchangeEnumerator> dependencies(pPX->GetEnumerator("dependency"));
    for (POSITION pos = dependencies->GetPosition(); pos != nullptr;) {
        CXTPPropExchangeSection dependency(dependencies->GetNext(pos));
        std::unique_ptr<CXTPPropExchangeEnumerator> assemblies(dependency->GetEnumerator("dependentAssembly"));
        for (POSITION at = assemblies->GetPosition(); at != nullptr;) {
            CXTPPropExchangeSection assembly(assemblies->GetNext(at));
            CXTPPropExchangeSection identity(assembly, "assemblyIdentity");
            auto* record = new CDependentAssembly;
            record->DoPropExchange(identity);
            m_assemblies.AddTail(record);
        }
    }
}

CManifestValidator::CManifestValidator() = default;
CManifestValidator::~CManifestValidator() = default;

void CManifestValidator::ValidateExeOrDLL(const char*) {}

int CManifestValidator::IsValid(const char* pszPath) {
    CManifest manifest;
    if (!manifest.Load(pszPath)) return 0;
    const size_t prefixLength = std::strlen(kRuntimePrefix);
    for (int i = 0; i < manifest.GetCount(); ++i) {
        const CDependentAssembly* assembly = manifest.GetAt(i);
        const CString name = assembly->GetField(CDependentAssembly::name);
        if (_strnicmp(name, kRuntimePrefix, prefixLength) != 0) continue;
        if (assembly->GetField(CDependentAssembly::publicKeyToken) != kRuntimePublicKeyToken) return 0;
        if (assembly->GetField(CDependentAssembly::processorArchitecture) != kRuntimeProcessor) return 0;
        if (assembly->GetField(CDependentAssembly::version) != kRuntimeVersion) return 0;
    }
    return 1;
}

void CManifestValidator::Serialize(CArchive&) {}
void CManifestValidator::AssertValid() const {}
void CManifestValidator::Dump(CDumpContext&) const {}
