// Dates a script or a recording names: every calendar day, 29 February in leap years included,
// and nothing else.
#include <gtest/gtest.h>

#include "platform/Device.h"

using namespace pp;

TEST(DeviceDate, EveryCalendarDayAndOnlyThoseParse) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2024-02-29", true},   {"2000-02-29", true},  {"2026-12-31", true},  {"2026-01-01", true},
        {"2026-04-30", true},   {"2023-02-29", false}, {"1900-02-29", false}, {"2100-02-29", false},
        {"2026-04-31", false},  {"2026-13-01", false}, {"2026-00-10", false}, {"2026-01-00", false},
        {"2026-01-01x", false}, {"", false},           {"0000-01-01", false},
    };
    for (const Case& c : cases) {
        device::Date d{};
        EXPECT_EQ(device::parseDate(c.text, d), c.ok) << c.text;
    }
    device::Date d{};
    ASSERT_TRUE(device::parseDate("2024-02-29", d));
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
}
