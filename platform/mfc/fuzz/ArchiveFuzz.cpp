// Fuzz target for CArchive loading.
//
// The first input byte picks the order of operations; the rest is read as an
// archive through a CMemFile: objects of two registered classes (strings,
// wide strings, counts, object pointers, collections) and of the class
// library's own collections, strings, counts, numbers, text lines and
// class tags.  CArchiveException and CMemoryException are the expected
// outcomes of bad input; any other exception, a crash or a sanitizer
// report is a finding.  Every object the archive created is deleted after
// the input (see CreatedObjects.h), however its graph was cut short.
#include "ArchiveFuzz.h"

#include <afx.h>
#include <afxcoll.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CreatedObjects.h"

// A leaf: text in both forms and a number.
class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_strText << m_strWide << m_nValue;
        } else {
            ar >> m_strText >> m_strWide >> m_nValue;
        }
    }
    CString m_strText;
    CStringW m_strWide;
    LONG m_nValue = 0;
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 1)

// A node: a name, a link to any object, child objects, numbers, and (from
// schema 2 on) a list of tags.  The pointers are not owned.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_strName << m_pLink;
            m_children.Serialize(ar);
            m_numbers.Serialize(ar);
            m_tags.Serialize(ar);
            m_names.Serialize(ar);
        } else {
            UINT nSchema = ar.GetObjectSchema();
            ar >> m_strName >> m_pLink;
            m_children.Serialize(ar);
            m_numbers.Serialize(ar);
            if (nSchema >= 2) {
                m_tags.Serialize(ar);
                m_names.Serialize(ar);
            }
        }
    }
    CString m_strName;
    CObject* m_pLink = NULL;
    CObArray m_children;
    CDWordArray m_numbers;
    CStringList m_tags;
    CMapStringToString m_names;
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr int kOperations = 8;
constexpr int kSteps = 24;

void RunOperation(CArchive& ar, int nOperation) {
    switch (nOperation) {
    case 0:
        ar.ReadObject(NULL);
        break;
    case 1:
        ar.ReadObject(RUNTIME_CLASS(CFuzzNode));
        break;
    case 2: {
        CString s;
        ar >> s;
        break;
    }
    case 3: {
        CStringW s;
        ar >> s;
        break;
    }
    case 4:
        ar.ReadCount();
        break;
    case 5: {
        WORD w;
        LONG l;
        double d;
        ar >> w >> l >> d;
        break;
    }
    case 6: {
        CString line;
        ar.ReadString(line);
        break;
    }
    default: {
        UINT nSchema;
        DWORD obTag;
        ar.ReadClass(NULL, &nSchema, &obTag);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x7FFFFFFF) {
        return 0;
    }
    static const bool watching = [] {
        platform::fuzz::CreatedObjects::Watch(RUNTIME_CLASS(CFuzzLeaf));
        platform::fuzz::CreatedObjects::Watch(RUNTIME_CLASS(CFuzzNode));
        platform::fuzz::WatchClassLibraryClasses();
        return true;
    }();
    (void)watching;
    BYTE mode = data[0];
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    try {
        // Small buffers make values straddle refills.
        CArchive ar(&file, CArchive::load, 16 + (mode >> 3) * 97);
        for (int step = 0; step < kSteps; ++step) {
            RunOperation(ar, (mode + step) % kOperations);
        }
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    platform::fuzz::CreatedObjects::DeleteAll();
    return 0;
}

namespace archive_fuzz {

int WriteSeedCorpus(const char* dir) {
    // Each seed: the mode byte, then an archive that follows the operation
    // order of that mode for as long as it can.
    struct Seed {
        const char* name;
        BYTE mode;
        std::function<void(CArchive&)> write;
    };
    auto graph = [](CArchive& ar) {
        CFuzzLeaf leaf;
        leaf.m_strText = "leaf \xE9";
        leaf.m_strWide = u"wide \u20AC";
        leaf.m_nValue = -7;
        CFuzzNode child;
        child.m_strName = "child";
        child.m_pLink = &leaf;
        child.m_numbers.Add(1);
        child.m_numbers.Add(0xFFFFFFFF);
        CFuzzNode root;
        root.m_strName = "root";
        root.m_pLink = &child;
        root.m_children.Add(&child);
        root.m_children.Add(&leaf);
        root.m_children.Add(NULL);
        root.m_tags.AddTail("a");
        root.m_tags.AddTail(CString(std::string_view(std::string(300, 't'))));
        root.m_names.SetAt("key", "value");
        ar << &root;                     // ReadObject(NULL)
        ar << &child;                    // ReadObject(CFuzzNode): a back-reference
        ar << CString("text");           // CString
        ar << CStringW(u"wide");         // CStringW
        ar.WriteCount(0x12345);          // count
        ar << static_cast<WORD>(1) << static_cast<LONG>(2) << 3.0;
        ar.WriteString("line\r\n");      // text line
        ar.WriteClass(RUNTIME_CLASS(CFuzzLeaf));
    };
    auto strings = [](CArchive& ar) {
        ar << CString("");
        ar << CStringW(CString(std::string_view(std::string(255, 'w'))));
        ar.WriteCount(0xFFFF);
        ar << static_cast<WORD>(0xFFFE) << static_cast<LONG>(-1) << -0.5;
        ar.WriteString("one\ntwo\r\n");
        ar.WriteClass(RUNTIME_CLASS(CFuzzNode));
        CFuzzLeaf leaf;
        ar << &leaf;
        ar << &leaf;
    };
    auto counts = [](CArchive& ar) {
        ar.WriteCount(0xFFFFFFFF);
        ar << static_cast<WORD>(0) << static_cast<LONG>(0) << 0.0;
        ar.WriteString("\n");
        ar.WriteClass(RUNTIME_CLASS(CFuzzLeaf));
        ar.WriteObject(NULL);
        CFuzzNode node;
        ar << &node;
        ar << CString(std::string_view(std::string(300, 's')));
    };
    std::vector<Seed> seeds = {
        {"graph", 0, graph},
        {"strings", 2, strings},
        {"counts", 4, counts},
        {"graph-small-buffer", 8, graph},
    };
    int nWritten = 0;
    for (const Seed& seed : seeds) {
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            seed.write(ar);
            ar.Close();
        }
        std::string path = std::string(dir) + "/" + seed.name;
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == NULL) {
            continue;
        }
        ULONGLONG nLength = memory.GetLength();
        BYTE* pData = memory.Detach();
        std::fputc(seed.mode, out);
        std::fwrite(pData, 1, static_cast<size_t>(nLength), out);
        std::fclose(out);
        std::free(pData);
        ++nWritten;
    }
    return nWritten;
}

}  // namespace archive_fuzz
