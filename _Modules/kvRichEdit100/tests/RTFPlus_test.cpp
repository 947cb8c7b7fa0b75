// The rich-text value: its text rules, its default format and its saved
// form byte for byte, read back, and refused when it is not its own.
#include "PoolTestSupport.h"

#include "KvCharFormat2.h"
#include "RTFEngine.h"
#include "RTFPlus.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The saved form of a value holding "{\rtf1 Hi}" in the default format
// (Arial, 220 twips), as the document files hold it.
const Bytes kSavedHi = [] {
    Bytes b = {
        0x17, 0x00, 0x00, 0x00,  // tag 23
        0x01, 0x00, 0x00, 0x00,  // version 1
        0x0A,                    // the RTF's length, then its characters
        '{', '\\', 'r', 't', 'f', '1', ' ', 'H', 'i', '}',
        0x01, 0x00, 0x00, 0x00,  // the character format's version 1
        0x54, 0x00, 0x00, 0x00,  // cbSize 84
        0x00, 0x00, 0x00, 0xA0,  // dwMask: size and face
        0x00, 0x00, 0x00, 0x00,  // dwEffects
        0xDC, 0x00, 0x00, 0x00,  // yHeight 220
        0x00, 0x00, 0x00, 0x00,  // yOffset
        0x00, 0x00, 0x00, 0x00,  // crTextColor
        0x00, 0x00,              // bCharSet, bPitchAndFamily
        'A', 'r', 'i', 'a', 'l',  // szFaceName, 32 bytes
    };
    b.resize(b.size() + 27 + 26, 0);  // the rest of the face and the format's tail
    return b;
}();

Bytes Save(const CRTFPlus& value) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const_cast<CRTFPlus&>(value).Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    free(data);
    return bytes;
}

// Loads the bytes into the value; the archive exception's cause, or -1 when
// the load went through.
int Load(CRTFPlus& value, Bytes bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    int cause = -1;
    try {
        CArchive ar(&file, CArchive::load);
        value.Serialize(ar);
        ar.Close();
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    file.Detach();
    return cause;
}

CKvCharFormat2 CourierBold12() {
    CKvCharFormat2 cf;
    cf.SetFaceName(CTriStateString("Courier New"));
    cf.SetHeight(CTriStateInt(240));
    cf.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    return cf;
}

bool SameFormat(const CKvCharFormat2& a, const CKvCharFormat2& b) {
    return std::memcmp(&a.GetCHARFORMAT2(), &b.GetCHARFORMAT2(), sizeof(CHARFORMAT2A)) == 0;
}

}  // namespace

using RTFPlusTest = PoolTest;

TEST_F(RTFPlusTest, TheSavedFormIsByteExact) {
    CRTFPlus value;
    value.SetRTF("{\\rtf1 Hi}");
    EXPECT_EQ(Save(value), kSavedHi);
}

TEST_F(RTFPlusTest, TheRTFCarriesTheArchiveStringLengthPrefix) {
    const struct {
        int length;
        Bytes prefix;
    } rows[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        CRTFPlus value;
        // Stored as given: a plain text is no RTF without characters.
        value.SetRTF(std::string(row.length, 'x').c_str());
        const Bytes saved = Save(value);
        ASSERT_EQ(saved.size(), 8 + row.prefix.size() + row.length + 88);
        EXPECT_EQ(Bytes(saved.begin() + 8, saved.begin() + 8 + row.prefix.size()), row.prefix);

        CRTFPlus loaded;
        ASSERT_EQ(Load(loaded, saved), -1);
        EXPECT_EQ(loaded.GetRTF().GetLength(), row.length);
    }
}

TEST_F(RTFPlusTest, ASavedValueReadsBackAsItWas) {
    CRTFPlus fromFixture;
    fromFixture.SetRTF("{\\rtf1\\ansi other\\par}");
    fromFixture.SetDefaultCharFormat(CourierBold12());
    ASSERT_EQ(Load(fromFixture, kSavedHi), -1);
    EXPECT_EQ(fromFixture.GetRTF(), "{\\rtf1 Hi}");
    EXPECT_TRUE(SameFormat(fromFixture.GetDefaultCharFormat(), CRTFPlus().GetDefaultCharFormat()));
    EXPECT_EQ(Save(fromFixture), kSavedHi);

    CRTFPlus value;
    value.SetRTF("{\\rtf1\\ansi Project \\b lead\\b0\\par}");
    value.SetDefaultCharFormat(CourierBold12());
    CRTFPlus loaded;
    ASSERT_EQ(Load(loaded, Save(value)), -1);
    EXPECT_EQ(loaded.GetRTF(), value.GetRTF());
    EXPECT_TRUE(SameFormat(loaded.GetDefaultCharFormat(), CourierBold12()));
}

TEST_F(RTFPlusTest, ATextSavedInTheWideFormIsReadAndConverted) {
    Bytes wide = {0x17, 0, 0, 0, 0x01, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x04, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0};
    wide.insert(wide.end(), kSavedHi.end() - 88, kSavedHi.end());
    CRTFPlus value;
    ASSERT_EQ(Load(value, wide), -1);
    EXPECT_EQ(value.GetRTF(), "Caf\xE9");
}

TEST_F(RTFPlusTest, AFormThatIsNotItsOwnIsRefusedAndTheValueKept) {
    auto with = [](size_t at, BYTE byte) {
        Bytes b = kSavedHi;
        b[at] = byte;
        return b;
    };
    auto cut = [](size_t length) { return Bytes(kSavedHi.begin(), kSavedHi.begin() + length); };
    const struct {
        const char* what;
        Bytes bytes;
        int cause;
    } rows[] = {
        {"another tag", with(0, 24), CArchiveException::badClass},
        {"tag 0", with(0, 0), CArchiveException::badClass},
        {"another version", with(4, 2), CArchiveException::badSchema},
        {"version 0", with(4, 0), CArchiveException::badSchema},
        {"an empty stream", {}, CArchiveException::endOfFile},
        {"half a tag", cut(2), CArchiveException::endOfFile},
        {"no version", cut(4), CArchiveException::endOfFile},
        {"no text", cut(8), CArchiveException::endOfFile},
        {"half the text", cut(13), CArchiveException::endOfFile},
        {"no format", cut(19), CArchiveException::endOfFile},
        {"half the format", cut(19 + 40), CArchiveException::endOfFile},
        {"a text longer than the stream", with(8, 0xF0), CArchiveException::endOfFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CRTFPlus value;
        value.SetRTF("{\\rtf1\\ansi kept\\par}");
        value.SetDefaultCharFormat(CourierBold12());
        EXPECT_EQ(Load(value, row.bytes), row.cause);
        EXPECT_EQ(value.GetRTF(), "{\\rtf1\\ansi kept\\par}");
        EXPECT_TRUE(SameFormat(value.GetDefaultCharFormat(), CourierBold12()));
    }
}

TEST_F(RTFPlusTest, SetRTFStoresTextWithoutCharactersAsTheEmptyString) {
    const struct {
        const char* rtf;
        const char* stored;
    } rows[] = {
        {"{\\rtf1\\ansi\\b\\b0}", ""},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 }", ""},
        // What the control cannot read has no characters either.
        {"{\\rtf1\\ansi{\\fonttbl", ""},
        {"", ""},
        {"{\\rtf1\\ansi \\b Lead\\b0\\par}", "{\\rtf1\\ansi \\b Lead\\b0\\par}"},
        {"plain words", "plain words"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rtf);
        CRTFPlus value;
        value.SetRTF(row.rtf);
        EXPECT_EQ(value.GetRTF(), row.stored);
    }
    CRTFPlus value;
    value.SetRTF(nullptr);
    EXPECT_EQ(value.GetRTF(), "");
}

TEST_F(RTFPlusTest, EmptyTextsAreStoredWithoutBorrowingAnEditor) {
    // A loan off the user-interface thread is refused, so these only work
    // there because they borrow nothing.
    CRTFPlus value;
    value.SetRTF("{\\rtf1\\ansi before\\par}");
    bool threw = false;
    std::thread worker([&] {
        try {
            value.SetASCII("");
            value.SetRTF("");
        } catch (CException* e) {
            threw = true;
            e->Delete();
        }
    });
    worker.join();
    EXPECT_FALSE(threw);
    EXPECT_EQ(value.GetRTF(), "");
}

TEST_F(RTFPlusTest, SetASCIIPutsThePlainTextInTheDefaultFormat) {
    CRTFPlus value;
    value.SetDefaultCharFormat(CourierBold12());
    value.SetASCII("Plain & simple");
    ASSERT_TRUE(IRichTextEditor::IsRTF(value.GetRTF()));
    EXPECT_EQ(value.GetASCII(), "Plain & simple");

    CRTFEngine engine;
    engine.Get().SetRTF(value.GetRTF());
    CKvCharFormat2 cf;
    engine.Get().GetCharFormat(&cf, CCharRange(0, 14));
    EXPECT_EQ(cf.GetFaceName().GetString().CompareNoCase("Courier New"), 0) << (const char*)cf.GetFaceName().GetString();
    EXPECT_EQ(cf.GetHeight().GetValue(), 240);
    EXPECT_TRUE(cf.GetBold().GetValue());
}

TEST_F(RTFPlusTest, ACopyHasTheTextAndTheFormat) {
    CRTFPlus value;
    value.SetRTF("{\\rtf1\\ansi copied\\par}");
    value.SetDefaultCharFormat(CourierBold12());
    const CRTFPlus copy(value);
    EXPECT_EQ(copy.GetRTF(), value.GetRTF());
    EXPECT_TRUE(SameFormat(copy.GetDefaultCharFormat(), CourierBold12()));
    CRTFPlus assigned;
    assigned = value;
    EXPECT_EQ(Save(assigned), Save(value));
}

TEST_F(RTFPlusTest, AFormatIsValidWithAFaceAndASize) {
    auto valid = [](void (*change)(CKvCharFormat2&)) {
        CRTFPlus value;
        CKvCharFormat2 cf = value.GetDefaultCharFormat();
        change(cf);
        value.SetDefaultCharFormat(cf);
        return value.IsCharFormatValid();
    };
    EXPECT_TRUE(valid([](CKvCharFormat2&) {}));
    EXPECT_FALSE(valid([](CKvCharFormat2& cf) { cf.SetFaceName(CTriStateString("")); }));
    EXPECT_FALSE(valid([](CKvCharFormat2& cf) { cf.SetFaceName(CTriStateString()); }));
    EXPECT_FALSE(valid([](CKvCharFormat2& cf) { cf.SetHeight(CTriStateInt()); }));
    EXPECT_FALSE(valid([](CKvCharFormat2& cf) { cf.Clear(); }));
}
