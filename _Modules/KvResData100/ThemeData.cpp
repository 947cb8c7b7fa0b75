#include "ThemeData.h"

#include "KvResData100.h"
#include "MsiInterface.h"
#include "UiModule.h"
#include "Variant.h"
#include "resource.h"

#include <windows.h>

namespace {

constexpr unsigned kModelType = 25;

CString ModuleFileName(CLibrary2* pLibrary) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(pLibrary->GetModuleHandle(), path, MAX_PATH);
    return path;
}

bool HasResource(HMODULE module, unsigned id, unsigned type) {
    return ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type)) != nullptr;
}

}  // namespace

CThemeData& CThemeData::GetThemeData() {
    static CThemeData catalogue;
    return catalogue;
}

CThemeData::CThemeData() : m_bSecondImage(1) {
    const CString folder = CMsiInterface::GetMsiInterface().GetFolder(CMsiInterface::folderThemes, TRUE);
    WIN32_FIND_DATAA found{};
    HANDLE search = ::FindFirstFileA(folder + "*.dll", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            auto* library = new CLibrary2;
            if (library->LoadLibraryEx(folder + found.cFileName, nullptr, 0))
                m_libraries.Add(library);
            else
                delete library;
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    // The last library that loaded says whether the second variant exists.
    for (INT_PTR i = 0; i < m_libraries.GetSize(); ++i) {
        auto* library = static_cast<CLibrary2*>(m_libraries[i]);
        m_bSecondImage = HasResource(*library, GetThemeListResourceID(), GetThemeImageResourceType(FALSE)) ? 1 : 0;
    }
    SortThemes();
}

CThemeData::~CThemeData() {
    for (INT_PTR i = 0; i < m_libraries.GetSize(); ++i) delete m_libraries[i];
    m_libraries.RemoveAll();
}

unsigned CThemeData::GetThemeCount() {
    unsigned count = 0;
    for (INT_PTR i = 0; i < m_libraries.GetSize(); ++i) count += GetThemeCount(static_cast<CLibrary2*>(m_libraries[i]));
    return count;
}

unsigned CThemeData::GetThemeCount(CLibrary2* pLibrary) {
    unsigned count = 0;
    while (HasResource(*pLibrary, GetThemeListResourceID() + count, kModelType)) ++count;
    return count;
}

CString CThemeData::GetThemeName(unsigned index) {
    CString name;
    name.Format(UiString(IDS_KV_THEME_NAME), static_cast<int>(index + 1));
    return name;
}

int CThemeData::GetThemeModelResource(unsigned index, CWindowsResource* pResource) {
    return GetThemeResource(index, kModelType, pResource);
}

int CThemeData::GetThemeJpegResource(unsigned index, CWindowsResource* pResource, int first) {
    return GetThemeResource(index, GetThemeImageResourceType(first || !m_bSecondImage), pResource);
}

unsigned CThemeData::GetThemeImageResourceType(int first) {
    const bool on = CVariant::IsFeatureEnabled(CVariant::featureThemeImages) != FALSE;
    if (on) return first ? 27 : 28;
    return first ? 29 : 30;
}

int CThemeData::GetThemeResource(unsigned index, unsigned type, CWindowsResource* pResource) {
    unsigned start = 0;
    for (INT_PTR i = 0; i < m_libraries.GetSize(); ++i) {
        auto* library = static_cast<CLibrary2*>(m_libraries[i]);
        const unsigned count = GetThemeCount(library);
        if (index >= start && index < start + count) {
            const CWindowsResource found(*library, GetThemeListResourceID() + (index - start), MAKEINTRESOURCEA(type));
            if (pResource != nullptr) *pResource = found;
            return found.Load() != nullptr;
        }
        start += count;
    }
    return 0;
}

void CThemeData::SortThemes() {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (INT_PTR i = 0; i + 1 < m_libraries.GetSize(); ++i) {
            auto* a = static_cast<CLibrary2*>(m_libraries[i]);
            auto* b = static_cast<CLibrary2*>(m_libraries[i + 1]);
            if (ModuleFileName(a).CompareNoCase(ModuleFileName(b)) > 0) {
                m_libraries[i] = b;
                m_libraries[i + 1] = a;
                swapped = true;
            }
        }
    }
}

void CThemeData::Serialize(CArchive&) {}
void CThemeData::AssertValid() const {}
void CThemeData::Dump(CDumpContext&) const {}
