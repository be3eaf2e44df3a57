#include "NumberText.h"

#include <gtest/gtest.h>

using platform::displayNumber;
using platform::readNumber;
using platform::threeDigits;

TEST(NumberText, DisplayFormLeadsWithBlankOrMinus)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, " 0"}, {57, " 57"}, {-3, "-3"}, {32767, " 32767"}, {-2147483648LL, "-2147483648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(displayNumber(value).toStdString(), text) << value;
}

TEST(NumberText, ThreeDigitsPadsWithZeros)
{
    EXPECT_EQ(threeDigits(0).toStdString(), "000");
    EXPECT_EQ(threeDigits(7).toStdString(), "007");
    EXPECT_EQ(threeDigits(255).toStdString(), "255");
}

TEST(NumberText, LenientReading)
{
    const std::pair<const char*, double> cases[] = {
        {"", 0},        {"abc", 0},    {"12", 12},     {" 1 2 ", 12}, // blanks anywhere are ignored
        {"\t3\n4", 34},                                               // so are tabs and line feeds
        {"-7", -7},     {"+5", 5},     {"12abc", 12},                 // read as far as a number goes
        {"3.75", 3.75}, {".5", 0.5},   {".", 0},       {"-", 0},
        {"1e3", 1000},  {"2D2", 200},  {"1e", 1},      // an exponent without digits is not part of the number
        {"&H1F", 31},   {"&hff", 255}, {"&HFFFF", -1}, // 16-bit hex literals wrap like the desktop's
        {"&O17", 15},   {"&Hxyz", 0},  {"&", 0},       {"1e999", 0}, // overflow reads as 0 rather than infinity
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(readNumber(QString::fromLatin1(text)), value) << text;
}
