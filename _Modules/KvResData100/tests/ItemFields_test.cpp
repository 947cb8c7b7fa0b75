// Item fields of every kind and the field container: flag and number
// texts, the exchanges, RTF fields in their font-table format with their
// caches, bullet and greeting fields, and the container's saved form.
#include <RTFEngine.h>
#include <RTFPlus.h>
#include <SubSectionFields.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "RichTextTestSupport.h"

namespace {

using namespace archive_bytes;

TEST(ItemFields, FlagTexts) {
    struct Row {
        const char* text;
        BOOL value;
    } rows[] = {{"Y", TRUE}, {"y", TRUE}, {"", FALSE}, {"N", FALSE}, {"yes", FALSE}, {"Y ", FALSE}, {"1", FALSE}};
    for (const Row& r : rows) {
        CSubSectionFieldBOOL field;
        field.Set(r.text);
        EXPECT_EQ(field.Get(), CString(r.text)) << "stored unchanged";
        EXPECT_EQ(field.GetBOOL(), r.value) << r.text;
        int variable = -5;
        field.ExchangeBOOL(&variable, TRUE);
        EXPECT_EQ(variable, r.value) << r.text;
    }
    CSubSectionFieldBOOL field;
    field.SetBOOL(TRUE);
    EXPECT_EQ(field.Get(), CString("Y"));
    EXPECT_FALSE(field.IsEmpty());
    field.SetBOOL(FALSE);
    EXPECT_TRUE(field.IsEmpty());
    int yes = 7;
    field.ExchangeBOOL(&yes, FALSE);
    EXPECT_EQ(field.Get(), CString("Y"));
    int no = 0;
    field.ExchangeBOOL(&no, FALSE);
    EXPECT_EQ(field.GetLength(), 0);
}

TEST(ItemFields, NumberTexts) {
    struct Row {
        const char* text;
        int value;
    } rows[] = {{"42", 42}, {"-7", -7}, {" 12x", 12}, {"abc", 0}, {"", 0}, {"x12", 0}, {"2147483647", INT_MAX}};
    for (const Row& r : rows) {
        CSubSectionFieldNumeric field;
        field.Set(r.text);
        EXPECT_EQ(field.Get(), CString(r.text));
        EXPECT_EQ(field.GetInteger(), r.value) << r.text;
        int variable = -5;
        field.Exchange(&variable, TRUE);
        EXPECT_EQ(variable, r.value) << r.text;
    }
    CSubSectionFieldNumeric field;
    for (int value : {0, -1, INT_MIN, 1999}) {
        int variable = value;
        field.Exchange(&variable, FALSE);
        EXPECT_EQ(field.Get(), CString(std::to_string(value).c_str()));
        EXPECT_EQ(field.GetInteger(), value);
    }
}

TEST(ItemFields, PlainTextAndTheExchangesAKindLacks) {
    CSubSectionFieldASCII field;
    EXPECT_TRUE(field.IsEmpty());
    field.Set("Main Street 5");
    EXPECT_EQ(field.Get(), CString("Main Street 5"));
    EXPECT_EQ(field.GetLength(), 13);
    field.Set(nullptr);
    EXPECT_TRUE(field.IsEmpty());

    // Plain fields have no number, flag or rich-text value: the variables
    // stay as they were and so does the field.
    field.Set("12");
    int number = 99;
    field.Exchange(&number, TRUE);
    field.ExchangeBOOL(&number, TRUE);
    field.Exchange(&number, FALSE);
    CRTFPlus value;
    CKvCharFormat2 bold;
    bold.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    value.SetDefaultCharFormat(bold);
    field.Exchange(&value, TRUE);
    field.Exchange(&value, FALSE);
    EXPECT_EQ(number, 99);
    EXPECT_TRUE(value.GetRTF().IsEmpty());
    EXPECT_FALSE(value.GetDefaultCharFormat().GetFaceName().IsDefined());
    EXPECT_EQ(field.Get(), CString("12"));

    CSubSectionFieldNumeric numeric;
    numeric.Set("5");
    int flag = 3;
    numeric.ExchangeBOOL(&flag, TRUE);
    EXPECT_EQ(flag, 3);
}

TEST(FieldContainer, AddFillsSlotsAndKeepsTheFirstField) {
    CSubSectionFields fields;
    auto* third = new CSubSectionFieldASCII;
    fields.Add(3, third);
    EXPECT_EQ(fields.GetSize(), 4);
    EXPECT_EQ(fields.GetCount(), 4);
    for (int i : {0, 1, 2, 4, -1}) EXPECT_EQ(fields[i], nullptr) << i;
    EXPECT_EQ(fields[3], third);

    // An occupied index keeps its field; the new one is not stored.
    fields.Add(3, new CSubSectionFieldNumeric);
    fields.Add(-2, new CSubSectionFieldNumeric);
    EXPECT_EQ(fields[3], third);
    EXPECT_EQ(fields.GetSize(), 4);

    fields.Add(1, new CSubSectionFieldBOOL);
    EXPECT_TRUE(fields[1]->IsKindOf(RUNTIME_CLASS(CSubSectionFieldBOOL)));
    EXPECT_EQ(fields.GetSize(), 4);
    const CSubSectionFields& constFields = fields;
    EXPECT_EQ(constFields[3], third);
    EXPECT_EQ(fields.GetFieldRTFOrNull(3), nullptr);
    EXPECT_EQ(fields.GetFieldRTFOrNull(0), nullptr);
    EXPECT_EQ(constFields.GetFieldRTFOrNull(9), nullptr);
}

// A container of a plain, a flag and a number field.
void AddPlainFields(CSubSectionFields& fields) {
    fields.Add(0, new CSubSectionFieldASCII);
    fields.Add(1, new CSubSectionFieldBOOL);
    fields.Add(2, new CSubSectionFieldNumeric);
}

TEST(FieldContainer, SavedFormByteForByte) {
    CSubSectionFields fields;
    AddPlainFields(fields);
    fields[0]->Set("ab");
    static_cast<CSubSectionFieldBOOL*>(fields[1])->SetBOOL(TRUE);
    static_cast<CSubSectionFieldNumeric*>(fields[2])->SetInteger(12);
    const Bytes expected = Builder().Word(3).Str("ab").Str("Y").Str("12");
    EXPECT_EQ(Store(fields), expected);

    CSubSectionFields loaded;
    AddPlainFields(loaded);
    ASSERT_EQ(Load(loaded, expected), kLoaded);
    EXPECT_EQ(loaded[0]->Get(), CString("ab"));
    EXPECT_EQ(loaded[1]->Get(), CString("Y"));
    EXPECT_EQ(loaded[2]->Get(), CString("12"));

    // An index without a field is saved as an empty string.
    CSubSectionFields gaps;
    gaps.Add(2, new CSubSectionFieldASCII);
    gaps[2]->Set("z");
    EXPECT_EQ(Store(gaps), (Bytes)Builder().Word(3).Str("").Str("").Str("z"));

    CSubSectionFields none;
    EXPECT_EQ(Store(none), (Bytes{0, 0}));
}

TEST(FieldContainer, LoadingMoreOrFewerStrings) {
    struct Row {
        const char* name;
        Bytes bytes;
        std::vector<std::string> after;
    } rows[] = {
        {"three strings into two fields", Builder().Word(3).Str("a").Str("Y").Str("c"), {"a", "Y"}},
        {"one string", Builder().Word(1).Str("a"), {"a", "old"}},
        {"none", Builder().Word(0), {"old", "old"}},
        {"the long count form", Builder().Word(0xFFFF).Dword(2).Str("p").Str("q"), {"p", "q"}},
        {"a wide string", Builder().Word(1).Byte(0xFF).Word(0xFFFE).Byte(2).Word('h').Word('i'), {"hi", "old"}},
    };
    for (const Row& r : rows) {
        CSubSectionFields fields;
        fields.Add(0, new CSubSectionFieldASCII);
        fields.Add(1, new CSubSectionFieldBOOL);
        fields[0]->Set("old");
        fields[1]->Set("old");
        ASSERT_EQ(Load(fields, r.bytes), kLoaded) << r.name;
        EXPECT_EQ(std::string(fields[0]->Get()), r.after[0]) << r.name;
        EXPECT_EQ(std::string(fields[1]->Get()), r.after[1]) << r.name;
    }
}

TEST(FieldContainer, DamagedListsChangeNoField) {
    const Bytes whole = Builder().Word(2).Str("new").Str("Y");
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"a count far beyond the data", Builder().Word(0xFFFF).Dword(0xFFFFFFF0).Str("new")},
        {"a string longer than the data", Builder().Word(1).Byte(0xFF).Word(0xFFFF).Dword(0x7FFFFFFF).Text("ab")},
    };
    for (const Bytes& cut : Truncations(whole)) cases.emplace_back("cut at " + std::to_string(cut.size()), cut);
    for (const auto& [name, bytes] : cases) {
        CSubSectionFields fields;
        fields.Add(0, new CSubSectionFieldASCII);
        fields.Add(1, new CSubSectionFieldBOOL);
        fields[0]->Set("old");
        EXPECT_NE(Load(fields, bytes), kLoaded) << name;
        EXPECT_EQ(fields[0]->Get(), CString("old")) << name;
        EXPECT_TRUE(fields[1]->IsEmpty()) << name;
    }
}

class ItemFieldsRTF : public RichTextTest {
protected:
    void SetUp() override {
        RichTextTest::SetUp();
        CCharAtt name;
        name.SetTypeface("Times New Roman", ANSI_CHARSET);
        name.SetHeightTwips(480);
        name.SetFontWeight(FW_BOLD);
        table_.SetAt(CXFontTable::FC_NAME, name);
    }

    // The format of the RTF's first character.
    CKvCharFormat2 FormatOf(const char* rtf) {
        CRTFEngine engine;
        engine.Get().SetRTF(rtf);
        CKvCharFormat2 cf;
        engine.Get().GetCharFormat(&cf, CCharRangeSL(0, 1));
        return cf;
    }

    // RTF of the text with its first paragraph justified.
    CString JustifiedRTF(const char* text) {
        CRTFEngine engine;
        engine.Get().SetText(IRichTextEditor::FORMAT_ASCII, text, CCharRange::rangeAll);
        CKvParaFormat2 pf;
        pf.SetAlignment2(CTriState_ALIGNMENT2(CKvParaFormat2::ALIGNMENT2_JUSTIFY));
        engine.Get().SetParaFormat(pf, CCharRange::rangeAll);
        return engine.Get().GetRTF();
    }

    CXFontTable table_;
};

TEST_F(ItemFieldsRTF, PlainTextBecomesRTFInTheFieldClassFormat) {
    for (int flags : {0, 1}) {
        SCOPED_TRACE(flags);
        CSubSectionFieldRTF field(&table_, CXFontTable::FC_NAME, flags);
        field.Set("Jane Doe");
        EXPECT_TRUE(IRichTextEditor::IsRTF(field.Get()));
        EXPECT_EQ(field.GetASCII(), CString("Jane Doe"));
        EXPECT_FALSE(field.IsEmpty());
        const CKvCharFormat2 cf = FormatOf(field.Get());
        EXPECT_EQ(cf.GetFaceName().GetString().CompareNoCase("Times New Roman"), 0)
            << (LPCSTR)cf.GetFaceName().GetString();
        EXPECT_EQ(cf.GetHeight().GetValue(), 480);
        EXPECT_TRUE(cf.GetBold().GetValue());
        EXPECT_EQ(field.GetFieldClass(), CXFontTable::FC_NAME);
        EXPECT_EQ(field.GetFlags(), flags);
    }
    // RTF is kept as given.
    CSubSectionFieldRTF other(&table_, CXFontTable::FC_TEXT, 0);
    CSubSectionFieldRTF first(&table_, CXFontTable::FC_NAME, 0);
    first.Set("Jane");
    other.Set(first.Get());
    EXPECT_EQ(other.Get(), first.Get());
}

TEST_F(ItemFieldsRTF, TextWithoutCharactersIsStoredEmpty) {
    CSubSectionFieldRTF filled(&table_, CXFontTable::FC_NAME, 0);
    filled.Set("x");
    CString formattingOnly = filled.Get();
    formattingOnly.Replace("\\b x", "\\b ");
    ASSERT_NE(formattingOnly, filled.Get()) << (LPCSTR)filled.Get();
    for (const char* text : {(const char*)formattingOnly, "", (const char*)nullptr}) {
        CSubSectionFieldRTF field(&table_, CXFontTable::FC_NAME, 1);
        field.Set("something");
        field.Set(text);
        EXPECT_EQ(field.Get(), CString(""));
        EXPECT_TRUE(field.IsEmpty());
        EXPECT_FALSE(field.CanJustify());
    }
}

TEST_F(ItemFieldsRTF, OnlyParagraphFieldsKeepTheirJustification) {
    const CString justified = JustifiedRTF("A long paragraph");
    CSubSectionFieldRTF paragraph(&table_, CXFontTable::FC_TEXT, CSubSectionFieldRTF::FLAGS_PARAGRAPH);
    paragraph.Set(justified);
    EXPECT_TRUE(paragraph.IsJustified());
    EXPECT_TRUE(paragraph.CanJustify());
    paragraph.Set("plain");
    EXPECT_FALSE(paragraph.IsJustified()) << "the cache follows every Set";
    EXPECT_TRUE(paragraph.CanJustify());

    CSubSectionFieldRTF line(&table_, CXFontTable::FC_TEXT, 0);
    line.Set(justified);
    EXPECT_FALSE(line.IsJustified());
    EXPECT_FALSE(line.CanJustify());
}

TEST_F(ItemFieldsRTF, ExchangeWithARichTextValue) {
    CSubSectionFieldRTF field(&table_, CXFontTable::FC_NAME, 0);
    field.Set("Jane");
    CRTFPlus value;
    field.Exchange(&value, TRUE);
    EXPECT_EQ(value.GetRTF(), field.Get());
    EXPECT_EQ(value.GetDefaultCharFormat().GetHeight().GetValue(), 480);
    EXPECT_STREQ((LPCSTR)value.GetDefaultCharFormat().GetFaceName().GetString(), "Times New Roman");

    CRTFPlus typed;
    typed.SetASCII("John");
    field.Exchange(&typed, FALSE);
    EXPECT_EQ(field.Get(), typed.GetRTF());
    EXPECT_EQ(field.GetASCII(), CString("John"));
    field.Exchange(static_cast<CRTFPlus*>(nullptr), FALSE);
    EXPECT_EQ(field.GetASCII(), CString("John"));
}

TEST_F(ItemFieldsRTF, BulletFieldsHoldOneBulletAlways) {
    const CString defaultBullet = CBulletStyle().GetBulletAsRTF();
    CSubSectionFieldBullet field;
    EXPECT_EQ(field.Get(), defaultBullet);

    CBulletStyle six;
    six.SetPredefined(6);
    field.Set(six.GetBulletAsRTF());
    EXPECT_TRUE(field.GetBulletStyle() == six);

    for (const char* text : {"plain text", "", (const char*)nullptr}) {
        field.SetBulletStyle(six);
        field.Set(text);
        EXPECT_EQ(field.Get(), defaultBullet) << (text ? text : "null");
    }
    CBulletStyle custom;
    custom.Set("Symbol", 'q');
    field.SetBulletStyle(custom);
    EXPECT_TRUE(field.GetBulletStyle() == custom);
}

TEST_F(ItemFieldsRTF, GreetingFields) {
    CSubSectionFields fields;
    fields.Add(0, new CSubSectionFieldLetterGreeting(&table_, CXFontTable::FC_NAME, 0));
    CSubSectionFieldRTF* asRTF = fields.GetFieldRTFOrNull(0);
    ASSERT_NE(asRTF, nullptr) << "a greeting is an RTF field";
    auto* greeting = static_cast<CSubSectionFieldLetterGreeting*>(asRTF);

    // Empty: the first pattern in the field class's format.
    CLetterGreetingStyle style = greeting->GetStyle();
    EXPECT_EQ(style.GetGreetingStyle(), CLetterGreetingStyle::GREETING_TITLE_LAST);
    EXPECT_EQ(style.GetCharFormat().GetHeight().GetValue(), 480);

    style.SetGreetingStyle(CLetterGreetingStyle::GREETING_POSITION);
    greeting->SetStyle(style);
    EXPECT_EQ(greeting->GetASCII(), CString("3"));
    const CLetterGreetingStyle read = greeting->GetStyle();
    EXPECT_EQ(read.GetGreetingStyle(), CLetterGreetingStyle::GREETING_POSITION);
    EXPECT_EQ(read.GetCharFormat().GetHeight().GetValue(), 480);
}

TEST_F(ItemFieldsRTF, AnItemSavedAndLoadedRebuildsEveryKind) {
    auto makeItem = [this](CSubSectionFields& fields) {
        fields.Add(0, new CSubSectionFieldRTF(&table_, CXFontTable::FC_NAME, 0));
        fields.Add(1, new CSubSectionFieldRTF(&table_, CXFontTable::FC_TEXT, CSubSectionFieldRTF::FLAGS_PARAGRAPH));
        fields.Add(2, new CSubSectionFieldBullet);
        fields.Add(3, new CSubSectionFieldNumeric);
    };
    CSubSectionFields saved;
    makeItem(saved);
    saved[0]->Set("Jane Doe");
    saved[1]->Set(JustifiedRTF("Ten years of service"));
    CBulletStyle bullet;
    bullet.SetPredefined(13);
    static_cast<CSubSectionFieldBullet*>(saved[2])->SetBulletStyle(bullet);
    static_cast<CSubSectionFieldNumeric*>(saved[3])->SetInteger(1998);
    const Bytes bytes = Store(saved);

    CSubSectionFields loaded;
    makeItem(loaded);
    ASSERT_EQ(Load(loaded, bytes), kLoaded);
    for (int i : {0, 1, 3}) EXPECT_EQ(loaded[i]->Get(), saved[i]->Get()) << i;
    EXPECT_EQ(loaded.GetFieldRTFOrNull(0)->GetASCII(), CString("Jane Doe"));
    EXPECT_TRUE(loaded.GetFieldRTFOrNull(1)->IsJustified()) << "the cache is rebuilt on load";
    EXPECT_TRUE(static_cast<CSubSectionFieldBullet*>(loaded[2])->GetBulletStyle() == bullet);

    // A bullet saved as anything else loads as the default bullet.
    CSubSectionFields plain;
    plain.Add(0, new CSubSectionFieldBullet);
    ASSERT_EQ(Load(plain, Builder().Word(1).Str("*")), kLoaded);
    EXPECT_EQ(plain[0]->Get(), CBulletStyle().GetBulletAsRTF());
}

}  // namespace
