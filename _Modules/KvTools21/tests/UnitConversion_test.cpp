// Inch and centimetre conversion and the saved device-context guard.
#include "SaveDC.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>

namespace {

struct InchMode {
    explicit InchMode(bool inches) { inches ? CUnitConversion::UseInches() : CUnitConversion::UseCentimeters(); }
    ~InchMode() { CUnitConversion::UseInches(); }
};

TEST(UnitConversion, FloatToStringUsesAsFewDecimalsAsTheValueNeeds) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {2.0f, "2"},     {2.5f, "2.5"},   {2.25f, "2.25"}, {2.125f, "2.12"}, {0.001f, "0.00"},
        {-1.5f, "-1.50"}, {0.0f, "0"},     {10.0f, "10"},   {-0.25f, "-0.25"}, {1e30f, "1000000015047466219876688855040"},
    };
    // 2.125 is exact in binary and the C library rounds it to even; the
    // rounding bias of the decimal count makes -1.5 take two decimals.
    for (const Case& c : cases) EXPECT_STREQ(CUnitConversion::FloatToString(c.value), c.text) << c.value;
}

TEST(UnitConversion, LengthsFollowTheChosenUnit) {
    EXPECT_TRUE(CUnitConversion::UsingInches());
    EXPECT_STREQ(CUnitConversion::InchToString(1.5f), "1.5\"");
    EXPECT_FLOAT_EQ(CUnitConversion::StringToInch("1.5\""), 1.5f);
    {
        InchMode cm(false);
        EXPECT_FALSE(CUnitConversion::UsingInches());
        EXPECT_STREQ(CUnitConversion::InchToString(1.5f), "3.81cm");
        // The suffix is not examined: the number is always in the mode's unit.
        EXPECT_FLOAT_EQ(CUnitConversion::StringToInch("3.81cm"), 3.81f * 0.39370078f);
        EXPECT_FLOAT_EQ(CUnitConversion::StringToInch("2.54\""), 2.54f * 0.39370078f);
    }
    for (const char* text : {"", "abc", "cm"}) EXPECT_EQ(CUnitConversion::StringToInch(text), 0.0f) << text;
}

TEST(UnitConversion, NumbersAndClamping) {
    EXPECT_EQ(CUnitConversion::StringToInt("42px"), 42);
    EXPECT_EQ(CUnitConversion::StringToInt("x"), 0);
    EXPECT_STREQ(CUnitConversion::IntToString(-7), "-7");
    EXPECT_FLOAT_EQ(CUnitConversion::StringToFloat(" 2.5e1"), 25.0f);
    EXPECT_EQ(CUnitConversion::ClampTo(5, 0, 10), 5);
    EXPECT_EQ(CUnitConversion::ClampTo(-1, 0, 10), 0);
    EXPECT_EQ(CUnitConversion::ClampTo(11, 0, 10), 10);
}

// A device context that counts how its state is saved and restored.
class CountingDC : public CDC {
public:
    int SaveDC() override {
        ++saves;
        return CDC::SaveDC();
    }
    BOOL RestoreDC(int nSavedDC) override {
        restored.push_back(nSavedDC);
        return CDC::RestoreDC(nSavedDC);
    }
    int saves = 0;
    std::vector<int> restored;
};

TEST(SaveDC, RestoresTheSavedStateOnceAtTheEndOfTheScope) {
    CountingDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SetMapMode(MM_TEXT);
    {
        CSaveDC guard(&dc);
        dc.SetMapMode(MM_TWIPS);
        EXPECT_EQ(dc.GetMapMode(), MM_TWIPS);
    }
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    ASSERT_EQ(dc.saves, 1);
    ASSERT_EQ(dc.restored.size(), 1u);
    EXPECT_GT(dc.restored[0], 0);

    {
        CSaveDC guard(&dc);
        guard.RestoreDC();  // an early restore leaves the destructor nothing to do
    }
    EXPECT_EQ(dc.restored.size(), 2u);
    { CSaveDC nothing(nullptr); }
    EXPECT_EQ(dc.restored.size(), 2u);
}

}  // namespace
