// The underline kinds: the tri-state value, its comparisons and the
// description table.
#include <KvCharFormat2.h>
#include <TriStateUnderlineType.h>
#include <gtest/gtest.h>

namespace {

using U = CTriStateUnderlineType;

TEST(TriStateUnderlineType, UndefinedValuesAreNeitherEqualNorUnequal) {
    const U undefined;
    EXPECT_FALSE(undefined.IsDefined());
    // An undefined value also reads as none, so GetValue alone cannot tell the two apart; callers
    // have to ask IsDefined.
    EXPECT_EQ(undefined.GetValue(), U::UNDERLINE_NONE);
    const U none(U::UNDERLINE_NONE), single(U::UNDERLINE_SINGLE);
    struct Row {
        // References avoid copying, so the copy constructor plays no part here. The temporary in
        // the last row lives as long as `rows`, because brace initialization of an aggregate
        // extends it; a constructor taking references would not.
        const U& a;
        const U& b;
        // Both results are listed because neither operator is the negation of the other: with an
        // undefined side, == and != are both false.
        bool equal;
        bool unequal;
        const char* what;
    } rows[] = {
        {undefined, undefined, false, false, "two undefined"},
        {undefined, none, false, false, "undefined against none"},
        {none, undefined, false, false, "none against undefined"},
        {single, undefined, false, false, "single against undefined"},
        {none, none, true, false, "none against none"},
        {none, single, false, true, "none against single"},
        {single, U(U::UNDERLINE_SINGLE), true, false, "single against single"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ((bool)(r.a == r.b), r.equal) << r.what;
        EXPECT_EQ((bool)(r.a != r.b), r.unequal) << r.what;
    }
}

TEST(TriStateUnderlineType, SettingAndClearingAKind) {
    U value;
    value.SetValue(U::UNDERLINE_NONE);
    EXPECT_TRUE(value.IsDefined()) << "none is a defined kind";
    value.SetValue(U::UNDERLINE_DASH);
    EXPECT_EQ(value.GetValue(), U::UNDERLINE_DASH);
    U copy(value);
    EXPECT_TRUE(copy == value);
    value.SetUndefined();
    EXPECT_FALSE(value.IsDefined());
    // Clearing also resets the stored kind, here from dash back to none.
    EXPECT_EQ(value.GetValue(), U::UNDERLINE_NONE);
    // `copy` still holds the dash at this point, so this shows that assignment carries the
    // undefined state over a defined value.
    copy = value;
    EXPECT_FALSE(copy.IsDefined());
    EXPECT_STREQ(copy.GetRuntimeClass()->m_lpszClassName, "CTriStateUnderlineType");
}

TEST(TriStateUnderlineType, TheTableListsTheSevenKindsInOrder) {
    CArray<const U::TYPE_DESC*, const U::TYPE_DESC*> types;
    // Two entries go in beforehand, so a size of 7 and not 9 shows that the call replaces what the
    // array held.
    types.Add(nullptr);
    types.Add(nullptr);
    U::GetUnderlineTypes(&types);
    struct Row {
        int type;
        const char* sample;
        WORD style;
        WORD dbl;
        const char* rtf;
        const char* token;
    } expected[] = {
        {0, "", 0, 0, "", ""},
        {1, "_______", 1, 0, "ul", "QLTul1024"},
        {5, "------------", 2, 0, "ul", "QLTul2048"},
        {4, "............", 3, 0, "uld", "QLTul3072"},
        {3, "=======", 1, 1, "uldb", "QLTul1280"},
        {0x85, "= = = = = ", 2, 1, "uldb", "QLTul2304"},
        {0x84, ":::::::::::::", 3, 1, "uld", "QLTul3328"},
    };
    // Stops here on a wrong size, since the loop below indexes seven entries.
    ASSERT_EQ(types.GetSize(), 7);
    for (int i = 0; i < 7; ++i) {
        const U::TYPE_DESC* row = types[i];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ((int)row->type, expected[i].type) << i;
        EXPECT_STREQ(row->sample, expected[i].sample) << i;
        EXPECT_EQ(row->wLineStyle, expected[i].style) << i;
        EXPECT_EQ(row->wDouble, expected[i].dbl) << i;
        EXPECT_STREQ(row->rtfWord, expected[i].rtf) << i;
        EXPECT_STREQ(row->controlToken, expected[i].token) << i;
        // The control's code: line style x 1024, plus 256 for the double kinds.
        if (row->wLineStyle) {
            // Skips the five letters "QLTul" to reach the number. For the double dash that is 2 *
            // 1024 + 1 * 256 = 2304. The first row has style 0 and an empty token, so the
            // condition above keeps the offset from running past its end.
            EXPECT_EQ(atoi(row->controlToken + 5), row->wLineStyle * 1024 + row->wDouble * 256) << i;
        }
    }
}

TEST(TriStateUnderlineType, TheCharacterRecordKeepsTheKindInItsByte) {
    for (U::UNDERLINE_TYPE kind : {U::UNDERLINE_NONE, U::UNDERLINE_SINGLE, U::UNDERLINE_DOUBLE, U::UNDERLINE_DOTTED,
                                   U::UNDERLINE_DASH, U::UNDERLINE_DOUBLE_DOTTED, U::UNDERLINE_DOUBLE_DASH}) {
        CKvCharFormat2 f;
        f.SetUnderlineType(U(kind));
        // The mask must equal this one flag, so setting the kind may not mark any other attribute
        // as valid.
        EXPECT_EQ(f.GetMask(), (DWORD)CFM_UNDERLINETYPE);
        // The double kinds use the top bit, such as 0x85, and still fit the single byte.
        EXPECT_EQ(f.GetCHARFORMAT2().bUnderlineType, (BYTE)kind);
        EXPECT_TRUE(f.GetUnderlineType() == U(kind)) << kind;
    }
    CKvCharFormat2 f;
    // A kind with a nonzero byte is stored first, so the zeros below show that an undefined value
    // clears both the flag and the byte.
    f.SetUnderlineType(U(U::UNDERLINE_DOUBLE_DASH));
    f.SetUnderlineType(U());
    EXPECT_EQ(f.GetMask(), 0u);
    EXPECT_EQ(f.GetCHARFORMAT2().bUnderlineType, 0);
}

}  // namespace
