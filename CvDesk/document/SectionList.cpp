#include "SectionList.h"

#include <BulletStyle.h>
#include <KvMapWordToThings.h>

#include "Section.h"
#include "VtDoc.h"

namespace {
constexpr int kSectionListVersion = 2;
}

CSectionList::~CSectionList() { RemoveAndDeleteAll(); }

CSection* CSectionList::FindByType(int type) const {
    for (POSITION pos = GetHeadPosition(); pos;)
        if (CSection* pSection = GetNext(pos); (int)pSection->GetType() == type) return pSection;
    return nullptr;
}

BOOL CSectionList::Contains(const CSection* pSection) const {
    return pSection && Find(const_cast<CSection*>(pSection)) != nullptr;
}

void CSectionList::RemoveSection(const CSection* pSection) {
    if (POSITION pos = Find(const_cast<CSection*>(pSection))) RemoveAt(pos);
}

void CSectionList::RemoveAndDeleteAll() {
    // A section takes itself out of the list when deleted; it is taken out
    // first so that the walk never meets a deleted one.
    while (!IsEmpty()) delete static_cast<CSection*>(RemoveHead());
}

void CSectionList::Serialize(CArchive& ar, CVtDoc* pDoc) {
    CKvMapWordToThings map;
    if (ar.IsStoring()) {
        map.SetAt((WORD)0, kSectionListVersion);
        map.SetAt((WORD)1, (int)GetCount());
        map.Serialize(ar);
        for (POSITION pos = GetHeadPosition(); pos;) {
            CSection* pSection = GetNext(pos);
            ar << (WORD)pSection->GetType();
            pSection->Serialize(ar);
        }
        return;
    }
    map.Serialize(ar);
    // A bag without its keys reads as the oldest version with no section.
    int version = 0, count = 0;
    map.Lookup((WORD)0, version);
    map.Lookup((WORD)1, count);
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // A type word and at least the section's two bags per section.
    ar.EnsureReadable((ULONGLONG)count, 22);
    for (int i = 0; i < count; ++i) {
        WORD type = 0;
        ar >> type;
        CSection* pSection = CSection::CreateByType(pDoc, (CSectionBase::SECTIONTYPE)type);
        try {
            pSection->Serialize(ar);
        } catch (...) {
            delete pSection;
            throw;
        }
        AddTail(pSection);
        if (version < 2 && pSection->GetType() == CSectionBase::ST_NAME) {
            CSubSection* pItem = pSection->GetFirstSubSection();
            if (pItem && pItem->GetFieldText(12).IsEmpty())
                pItem->SetFieldText(12, pDoc->GetBulletStyle().GetBulletAsRTF());
        }
    }
}
