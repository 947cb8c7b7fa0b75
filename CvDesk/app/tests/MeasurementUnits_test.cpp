#include "UnitsTestSupport.h"

#include "app/MeasurementUnits.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>
#include <cmath>
#include <limits>

namespace {

using units_test::UnitsTest;

// Decimals shown: two when the hundredths or thousandths are not zero,
// else one for tenths, else none; a value a hair below its text counts as
// the text, and beyond the thousandths nothing counts.
TEST(MeasurementUnits, DisplayDecimals) {
    const struct {
        float value;
        int decimals;
    } cases[] = {
        {0.0f, 0},    {2.0f, 0},     {1.5f, 1},      {1.25f, 2},    {1.125f, 2},  {0.001f, 2},
        {0.0004f, 0}, {0.3f, 1},     {2.54f, 2},     {-1.5f, 1},    {-2.0f, 0},   {-0.25f, 2},
        {12345.5f, 1}, {1e9f, 0},    {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetDisplayDecimals(c.value), c.decimals) << c.value;
}

// Numbers as the dialogs show them: halves of the last decimal shown go
// away from zero; text is read as the C library reads it, in the C
// locale whatever locale the program runs in.
TEST(MeasurementUnits, NumbersAndTexts) {
    const struct {
        float value;
        const char* text;
    } shown[] = {
        {0.0f, "0"}, {1.5f, "1.5"}, {2.0f, "2"}, {1.25f, "1.25"}, {1.125f, "1.13"}, {-1.125f, "-1.13"},
        {0.375f, "0.38"}, {2.675f, "2.67"} /* a float below the half */, {-1.5f, "-1.5"}, {1e9f, "1000000000"},
    };
    for (const auto& c : shown) EXPECT_STREQ(FloatToString(c.value), c.text) << c.value;

    const struct {
        const char* text;
        float value;
    } read[] = {
        {"2.54", 2.54f}, {"  -3.5cm", -3.5f}, {"+7", 7.0f}, {"abc", 0.0f}, {"", 0.0f}, {"1,5", 1.0f},
    };
    for (const auto& c : read) EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value) << c.text;
    EXPECT_FLOAT_EQ(StringToFloat(nullptr), 0.0f);

    EXPECT_EQ(StringToInt("  42 twips"), 42);
    EXPECT_EQ(StringToInt("-17"), -17);
    EXPECT_EQ(StringToInt("x"), 0);
    EXPECT_EQ(StringToInt(nullptr), 0);
    EXPECT_EQ(StringToInt("99999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(StringToInt("-99999999999"), std::numeric_limits<int>::min());
    EXPECT_STREQ(IntToString(-1440), "-1440");

}

// A user locale whose decimal separator is a comma changes neither
// direction: an installed German or French one, or one made for the test.
TEST(MeasurementUnits, NumbersIgnoreTheUsersLocale) {
    platform::testing::ScratchFolder folder("comma-locale");
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        comma = comma || std::setlocale(LC_NUMERIC, name) != nullptr;
    if (!comma) {
        std::ofstream(folder.File("comma.src")) << "comment_char %\nescape_char /\nLC_CTYPE\ncopy \"POSIX\"\n"
                                                   "END LC_CTYPE\nLC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                                                   "thousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i " + folder.File("comma.src") + " -f UTF-8 " +
                                    folder.File("comma.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != -1) {
            setenv("LOCPATH", folder.Dir().c_str(), 1);
            comma = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
        }
    }
    if (comma) {
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        EXPECT_FLOAT_EQ(StringToFloat("2.54"), 2.54f);
        EXPECT_STREQ(FloatToString(1.25f), "1.25");
    }
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    if (!comma) CVDESK_SKIP_NOT_OURS("no locale with a decimal comma, and localedef could not make one");
}

TEST(MeasurementUnits, ClampFloat) {
    EXPECT_EQ(ClampFloat(5.0f, 1.0f, 3.0f), 3.0f);
    EXPECT_EQ(ClampFloat(0.5f, 1.0f, 3.0f), 1.0f);
    EXPECT_EQ(ClampFloat(2.0f, 1.0f, 3.0f), 2.0f);
    EXPECT_EQ(ClampFloat(2.0f, 3.0f, 1.0f), 3.0f) << "the minimum wins over a smaller maximum";
}

// Lengths in the user's unit: inches with the inch mark, centimetres with
// "cm"; the unit is taken afresh at every conversion, so a change in the
// options shows at once.
TEST_F(UnitsTest, LengthsInTheUsersUnit) {
    ChooseUnit(COptionsDlg::inches);
    EXPECT_EQ(UpdateMeasurementUnits(), 1);
    const struct {
        float inches;
        const char* text;
    } inchTexts[] = {{1.5f, "1.5\""}, {2.0f, "2\""}, {1.25f, "1.25\""}, {1.125f, "1.13\""}, {0.0f, "0\""}};
    for (const auto& c : inchTexts) EXPECT_STREQ(InchesToString(c.inches), c.text) << c.inches;
    EXPECT_FLOAT_EQ(StringToInches("2.54"), 2.54f);

    ChooseUnit(COptionsDlg::metric);
    EXPECT_EQ(UpdateMeasurementUnits(), 0);
    const struct {
        float inches;
        const char* text;
    } cmTexts[] = {{1.0f, "2.54cm"}, {0.0f, "0cm"}, {0.5f, "1.27cm"}, {10.0f, "25.4cm"}, {-1.0f, "-2.54cm"}};
    for (const auto& c : cmTexts) EXPECT_STREQ(InchesToString(c.inches), c.text) << c.inches;
    EXPECT_NEAR(StringToInches("2.54"), 1.0f, 1e-6f);
    EXPECT_NEAR(StringToInches("21cm"), 8.2677f, 1e-4f);
    EXPECT_FLOAT_EQ(StringToFloat("2.54"), 2.54f) << "no unit factor";
}

}  // namespace
