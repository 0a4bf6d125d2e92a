#include <gtest/gtest.h>

#include <array>

#include "imageio/io/ByteView.h"

using namespace velorin;

TEST(ByteView, NumbersInBothOrdersAndOnlyInsideTheView)
{
    const uint8_t bytes[5] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    struct Case {
        ByteOrder order;
        uint16_t u16;
        uint32_t u32;
    };
    for (const Case& c : {Case{ByteOrder::Little, 0x3412, 0x78563412}, Case{ByteOrder::Big, 0x1234, 0x12345678}}) {
        EXPECT_EQ(Load16(bytes, c.order), c.u16);
        EXPECT_EQ(Load32(bytes, c.order), c.u32);
        std::array<uint8_t, 4> out{};
        Store32(out.data(), c.u32, c.order);
        EXPECT_EQ(out, (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
        Store16(out.data() + 2, c.u16, c.order);
        EXPECT_EQ(out, (std::array<uint8_t, 4>{0x12, 0x34, 0x12, 0x34}));

        const ByteView view(bytes, sizeof(bytes));
        uint16_t v16 = 0;
        uint32_t v32 = 0;
        EXPECT_TRUE(view.U32(1, c.order, v32));
        EXPECT_EQ(v32, Load32(bytes + 1, c.order));
        EXPECT_TRUE(view.U16(3, c.order, v16));
        EXPECT_FALSE(view.U16(4, c.order, v16));
        EXPECT_FALSE(view.U32(2, c.order, v32));
        EXPECT_FALSE(view.U32(static_cast<size_t>(-2), c.order, v32));
    }
}
