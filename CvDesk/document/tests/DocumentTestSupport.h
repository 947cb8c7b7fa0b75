// What the document tests share: the rich-text front end's pool (sections
// and items convert their texts in its hidden editors), the product
// version the files carry, and documents turned into bytes and back.
#pragma once
#include <PoolTestSupport.h>

#include <platform/testing.h>

#include <cstdlib>
#include <vector>

#include "document/VtDoc.h"

namespace doc_test {

using Bytes = std::vector<BYTE>;

inline Bytes Store(CVtDoc& doc) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    Bytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// What a read ended with.
enum class Outcome { Loaded, FileException, ArchiveException, OtherException };
struct LoadResult {
    Outcome outcome = Outcome::Loaded;
    int cause = 0;
};

inline LoadResult Load(CVtDoc& doc, Bytes bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    LoadResult result;
    try {
        doc.Serialize(ar);
    } catch (CFileException* e) {
        result = {Outcome::FileException, e->m_cause};
        e->Delete();
    } catch (CArchiveException* e) {
        result = {Outcome::ArchiveException, e->m_cause};
        e->Delete();
    } catch (CException* e) {
        result = {Outcome::OtherException, 0};
        e->Delete();
    }
    ar.Abort();
    return result;
}

class DocumentTest : public PoolTest {
protected:
    void SetUp() override {
        setenv("CVDESK_CONFIG_PRODUCTVERSION", "11.0.1.0", 1);
        PoolTest::SetUp();
        platform::testing::ClearRecordedMessageBoxes();
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& record : platform::testing::RecordedMessageBoxes()) texts.push_back(record.text);
        platform::testing::ClearRecordedMessageBoxes();
        return texts;
    }
};

}  // namespace doc_test
