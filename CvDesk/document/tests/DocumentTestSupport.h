// What the document tests share: the rich-text front end's pool (sections
// and items convert their texts in its hidden editors), the product
// version the files carry, and documents turned into bytes and back.
#pragma once
#include <CharFormatEx98.h>
#include <PoolTestSupport.h>
#include <RTFEngine.h>
#include <RichQlt.h>
#include <Variant.h>
#include <winreg.h>

#include <platform/testing.h>

#include <cstdlib>
#include <string>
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

// The character format of a rich text's first character.
inline CCharFormatEx98 FirstCharFormat(const CString& rtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(rtf);
    qlt.SetSel(0, 1);
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.GetCharFormatEx(&qlt);
    return format;
}

// Face and height of a rich text's first character, as "FACE 240".
inline std::string FaceAndHeight(const CString& rtf) {
    const CCharFormatEx98 format = FirstCharFormat(rtf);
    return std::string(format.GetFaceName().GetString()) + " " + std::to_string(format.GetHeight().GetValue());
}

// Turns on the administrator's policy switch `name` ("1" under the
// application's policy key); the application's registry key must be set.
inline bool SetPolicySwitch(const char* name) {
    struct PolicyKey : CPolicyReader {
        using CPolicyReader::GetPolicyKey;
    };
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, PolicyKey::GetPolicyKey("options"), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool set = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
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
