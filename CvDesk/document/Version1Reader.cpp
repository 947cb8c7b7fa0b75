// Reading the documents of the first program version (1.01 and older).
// After the common 14-byte header their body is a sequence of chunks, each
// a 4-byte head (length from the head's start, type) and fixed-size binary
// records: type 2 holds the 586-byte format record, type 4 one section
// with its item records; other types are skipped by their length.  Every
// short read fails with the file exception "invalid file"; what was read
// before stays until the caller deletes the contents (an open does).
#include <cstring>
#include <memory>
#include <vector>

#include <render/FmtPage.h>

#include "SectionHeading.h"
#include "SectionKinds.h"
#include "SubSection.h"
#include "VtDoc.h"

// The format record as the first program version wrote it; its owners read
// their fields from it by offset.
struct RECORDFORMAT {
    BYTE bytes[586];
};

// Kept apart from the names of the files compiled with this one.
namespace version1 {

constexpr UINT kChunkHeadSize = 4;
constexpr WORD kChunkFormat = 2;
constexpr WORD kChunkSection = 4;
constexpr UINT kRecordSize = 98;
constexpr size_t kHeadingOffset = 4, kHeadingSize = 60;
constexpr size_t kItemCountOffset = 64, kBulletOffset = 66, kNewPageOffset = 67, kDataLengthOffset = 96;
constexpr size_t kFirstSwitchOffset = 566, kSecondSwitchOffset = 570;
constexpr UINT kCopyBlock = 64 * 1024;

[[noreturn]] void ThrowInvalidFile() { AfxThrowFileException(CFileException::invalidFile); }

WORD WordAt(const BYTE* p, size_t offset) { return (WORD)(p[offset] | (p[offset + 1] << 8)); }

DWORD DwordAt(const BYTE* p, size_t offset) {
    return (DWORD)p[offset] | ((DWORD)p[offset + 1] << 8) | ((DWORD)p[offset + 2] << 16) |
           ((DWORD)p[offset + 3] << 24);
}

// Reads up to nCount bytes, as many as the file still has.
UINT ReadUpTo(CFile* pFile, BYTE* pBuffer, UINT nCount) {
    UINT total = 0;
    while (total < nCount) {
        const UINT read = pFile->Read(pBuffer + total, nCount - total);
        if (read == 0) break;
        total += read;
    }
    return total;
}

void ReadExactly(CFile* pFile, BYTE* pBuffer, UINT nCount) {
    if (ReadUpTo(pFile, pBuffer, nCount) != nCount) ThrowInvalidFile();
}

// Personal, Languages and Publications sections became Other sections.
CSectionBase::SECTIONTYPE CurrentSectionType(WORD type) {
    switch (type) {
        case CSectionBase::ST_PERSONAL:
        case CSectionBase::ST_LANGUAGES:
        case CSectionBase::ST_PUBLICATIONS: return CSectionBase::ST_OTHER;
        default: return (CSectionBase::SECTIONTYPE)type;
    }
}

}  // namespace version1

// ---- the document -----------------------------------------------------------

void CVtDoc::ReadVersion1Body(CArchive& ar) {
    CFile* pFile = ar.GetFile();
    std::unique_ptr<CFile> duplicate;
    try {
        duplicate.reset(pFile->Duplicate());
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
    if (duplicate) {
        ReadVersion1File(duplicate.get());
        return;
    }
    // Memory and mirrored files cannot be duplicated: the rest of the
    // archive goes into a memory file behind the header it came with.
    CMemFile copy;
    copy.Write(m_header, HEADER_SIZE);
    std::vector<BYTE> block(version1::kCopyBlock);
    for (UINT read; (read = ar.Read(block.data(), version1::kCopyBlock)) > 0;) copy.Write(block.data(), read);
    ReadVersion1File(&copy);
}

void CVtDoc::ReadVersion1File(CFile* pFile) {
    ULONGLONG chunkStart = HEADER_SIZE;
    for (;;) {
        pFile->Seek((LONGLONG)chunkStart, CFile::begin);
        BYTE head[version1::kChunkHeadSize];
        const UINT read = version1::ReadUpTo(pFile, head, version1::kChunkHeadSize);
        if (read == 0) return;
        const WORD length = version1::WordAt(head, 0), type = version1::WordAt(head, 2);
        if (read != version1::kChunkHeadSize || length == 0) version1::ThrowInvalidFile();
        if (type == version1::kChunkFormat)
            ReadVersion1Format(pFile);
        else if (type == version1::kChunkSection)
            ReadVersion1Section(pFile);
        chunkStart += length;
    }
}

void CVtDoc::ReadVersion1Format(CFile* pFile) {
    RECORDFORMAT record;
    version1::ReadExactly(pFile, record.bytes, sizeof record.bytes);
    m_pFmtPage->ReadVersion1(&record);
    m_fontTable.ReadVersion1(&record);
    m_bulletStyle.ReadVersion1(&record);
    m_pPageHeading->ReadVersion1(&record);
    m_fmtHeadings.ReadVersion1(&record);
}

void CVtDoc::ReadVersion1Section(CFile* pFile) {
    BYTE record[version1::kRecordSize];
    version1::ReadExactly(pFile, record, version1::kRecordSize);
    CSection* pSection = CSection::CreateByType(this, version1::CurrentSectionType(version1::WordAt(record, 0)));
    m_sectionList.AddTail(pSection);
    pSection->ReadVersion1Record(pFile, record);
}

// ---- the second-page heading ------------------------------------------------

void CSectionPageHeading::ReadVersion1(const RECORDFORMAT* record) {
    CSubSection* pItem = GetFirstSubSection();
    if (!record || !pItem) return;
    if (version1::DwordAt(record->bytes, version1::kFirstSwitchOffset) == 0) pItem->SetFieldText(0, "");
    if (version1::DwordAt(record->bytes, version1::kSecondSwitchOffset) == 0) pItem->SetFieldText(1, "");
}

// ---- sections and items -----------------------------------------------------

void CSection::ReadVersion1Record(CFile* pFile, BYTE* pRecord) {
    const SECTIONTYPE type = version1::CurrentSectionType(version1::WordAt(pRecord, 0));
    SetType(type);
    int style = version1::WordAt(pRecord, 2);
    // The objective and reference styles were renumbered.
    if (style == 2 && (type == ST_OBJECTIVE || type == ST_REFERENCES)) style = 4;
    m_nStyle = style;
    if (type != ST_NAME && m_pHeading) {
        char heading[version1::kHeadingSize + 1] = {};
        std::memcpy(heading, pRecord + version1::kHeadingOffset, version1::kHeadingSize);
        m_pHeading->SetText(heading);
    }
    // A section without item records is its own item record.
    const int count = version1::WordAt(pRecord, version1::kItemCountOffset);
    for (int i = 0; i < count || (count == 0 && i == 0); ++i) {
        if (count > 0) version1::ReadExactly(pFile, pRecord, version1::kRecordSize);
        CSubSection* pItem = m_subSections.GetItem(i);
        if (!pItem) {
            pItem = CreateSubSection();
            m_subSections.AddTail(pItem);
        }
        pItem->SetStartOnNewPage(pRecord[version1::kNewPageOffset]);
        const UINT length = version1::WordAt(pRecord, version1::kDataLengthOffset);
        if (length == 0) continue;
        pItem->LoadFields(pFile, length);
        if (pRecord[version1::kBulletOffset]) pItem->SetBullet(TRUE);
    }
}

void CSubSection::LoadFields(CFile* pFile, UINT nLength) {
    std::vector<BYTE> block(nLength + 1, 0);
    version1::ReadExactly(pFile, block.data(), nLength);
    // Strings beyond the item's fields have nowhere to go.
    size_t at = 0;
    for (int field = 0; at < nLength; ++field) {
        const char* text = reinterpret_cast<const char*>(block.data() + at);
        const size_t size = std::strlen(text);
        if (field < m_fields.GetSize()) SetFieldText(field, text);
        at += size + 1;
    }
}
