// The map converter's number readers: Tiled's object positions are plain
// decimal numbers, and anything else in their place is refused rather than
// read as far as it goes.
#include "map/LayerData.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ParseRealTest, ReadsPlainDecimalsAndRefusesEverythingElse)
{
    const struct
    {
        const char* text;
        std::optional<double> value;  // none: refused
    } cases[] = {
        {"0", 0.0},        {"32", 32.0},   {"-16.5", -16.5}, {".5", 0.5},     {"3.", 3.0},
        {"1e2", 100.0},    {"", {}},       {"-", {}},        {"+1", {}},      {" 1", {}},
        {"1 ", {}},        {"0x10", {}},   {"-0x10", {}},    {"1e400", {}},   {"-1e400", {}},
        {"nan", {}},       {"inf", {}},    {"1e", {}},       {"12px", {}},    {"1,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -7.0;
        ASSERT_EQ(ParseReal(c.text, value), c.value.has_value());
        EXPECT_EQ(value, c.value.value_or(-7.0)) << "a refused text leaves the value alone";
    }
}

}  // namespace
