/*
 * The tests check a colour of four integer components through its conversions: packed number,
 * comma-separated text, rainbow value, HSL and a toolkit's colour type. Components are not clamped
 * to 0..255, so several cases show what a conversion does with larger ones. Where a conversion may
 * leave components alone, the colour starts as 1, 2, 3, 4 to make that visible.
 */
#include "kfxcore/Color.h"

#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace kfx {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of Color.
// A failed comparison then prints the components.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha() << ")";
}
} // namespace kfx

namespace {

using kfx::Color;

// Red is the highest byte and alpha the lowest: 1, 2, 3, 4 packs to 0x01020304.
TEST(Color, PackedFormBothWays) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(0xebebebffu), Color(235, 235, 235, 255));
    EXPECT_EQ(Color(0xebebebffu).toHex(), 0xebebebffu);
    EXPECT_EQ(Color(0x000000ffu), Color());
    EXPECT_EQ(Color(0x12345678u), Color(0x12, 0x34, 0x56, 0x78));
    EXPECT_EQ(Color(1, 2, 3, 4).toHex(), 0x01020304u);
    // An out-of-range component widens the hexadecimal text; past 32 bits the packed form is 0.
    EXPECT_EQ(Color(1, 0x100, 0xff, 0xff).toHex(), 0x1100ffffu);
    // Above, 01, 100, ff and ff join to 01100ffff, which still fits in 32 bits. Here 300 is 12c
    // and the text is 12c0000ff, which does not fit, so the result is 0.
    EXPECT_EQ(Color(300, 0, 0, 255).toHex(), 0u);
    EXPECT_EQ(Color(-1, 0, 0, 255).toHex(), 0u);
}

TEST(Color, TextForm) {
    EXPECT_EQ(Color().toString(), "0, 0, 0, 255");
    Color green;
    green.fromString("0, 255, 0, 255");
    EXPECT_EQ(green, Color(0, 255, 0, 255));
    EXPECT_EQ(green.toString(), "0, 255, 0, 255");

    // Empty pieces are skipped, so "10,,20" sets red and green. Components without a piece keep
    // their value, a piece that is no number counts as 0, and pieces after the fourth are ignored.
    // An empty text is a case of its own and clears all four, alpha too.
    struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"10,20", Color(10, 20, 3, 4)},   {"10,,20", Color(10, 20, 3, 4)},
        {"", Color(0, 0, 0, 0)},          {"300, 1, 2, 3", Color(300, 1, 2, 3)},
        {" 7 , x ,9", Color(7, 0, 9, 4)}, {"1,2,3,4,5,6", Color(1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        Color color(1, 2, 3, 4);
        color.fromString(c.text);
        EXPECT_EQ(color, c.expected) << c.text;
    }
}

TEST(Color, RainbowOfAValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Half the value acts as the hue: 0.5 is a quarter of the circle, 1.0 is cyan, and 2.0 is back
    // at red. Values beyond 2, NaN and infinity give opaque black.
    struct {
        double value;
        Color expected;
    } cases[] = {
        {0.0, Color(255, 0, 0, 255)},   {1.0 / 3.0, Color(255, 254, 0, 255)}, {0.5, Color(127, 255, 0, 255)},
        {1.0, Color(0, 255, 254, 255)}, {-1.0, Color(0, 255, 254, 255)},      {2.0, Color(255, 0, 0, 255)},
        {2.0002, Color(0, 0, 0, 255)},  {2.1, Color(0, 0, 0, 255)},           {nan, Color(0, 0, 0, 255)},
        {inf, Color(0, 0, 0, 255)},     {1e300, Color(0, 0, 0, 255)},
    };
    for (const auto& c : cases) {
        Color color(1, 2, 3, 4);
        color.setFromValue(c.value);
        EXPECT_EQ(color, c.expected) << c.value;
    }
}

TEST(Color, HslConversionsRoundTrip) {
    // Hue is a fraction of the full circle, so green is 1/3 and magenta 5/6. Greys have no hue,
    // and both hue and saturation are then 0.
    struct {
        double r, g, b, h, s, l;
    } cases[] = {
        {1, 1, 1, 0, 0, 1},           {1, 0, 0, 0, 1, 0.5},       {0, 1, 0, 1.0 / 3.0, 1, 0.5},
        {0, 0, 1, 2.0 / 3.0, 1, 0.5}, {0.5, 0.5, 0.5, 0, 0, 0.5}, {1, 0, 1, 5.0 / 6.0, 1, 0.5},
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double h, s, l;
        Color::rgbToHsl(c.r, c.g, c.b, h, s, l);
        EXPECT_NEAR(h, c.h, 1e-12) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(s, c.s, 1e-12);
        EXPECT_NEAR(l, c.l, 1e-12);
        double r, g, b;
        // Fed with the computed values rather than the table's, so this checks the real round
        // trip.
        Color::hslToRgb(h, s, l, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(g, c.g, 1e-12);
        EXPECT_NEAR(b, c.b, 1e-12);
    }
    // A lighter red keeps its hue.
    double h, s, l;
    // Lightness is (0.8 + 0.2) / 2 = 0.5, and saturation is (0.8 - 0.2) / (0.8 + 0.2) = 0.6.
    Color::rgbToHsl(0.8, 0.2, 0.2, h, s, l);
    EXPECT_NEAR(h, 0.0, 1e-12);
    EXPECT_NEAR(l, 0.5, 1e-12);
    EXPECT_NEAR(s, 0.6, 1e-12);
}

TEST(Color, ComponentsByIndex) {
    Color c(1, 2, 3, 4);
    c[0] = 10;
    c[3] = 40;
    EXPECT_EQ(c, Color(10, 2, 3, 40));
    // The const reference selects the read-only operator[].
    const Color& k = c;
    EXPECT_EQ(k[1], 2);
    EXPECT_THROW(c[4], kfx::Exception);
}

/// Stands for QColor, which lives in the interface libraries.
struct ToolkitColor {
    ToolkitColor(int r, int g, int b, int a) : r_(r), g_(g), b_(b), a_(a) {}
    int red() const { return r_; }
    int green() const { return g_; }
    int blue() const { return b_; }
    int alpha() const { return a_; }
    int r_, g_, b_, a_;
};

// Both conversions work with whatever type has a constructor taking red, green, blue and alpha in
// that order and the four getters, so the test needs no interface library.
TEST(Color, ToolkitColourBothWays) {
    const ToolkitColor t = Color(1, 2, 3, 4).toQColor<ToolkitColor>();
    EXPECT_EQ(t.red(), 1);
    EXPECT_EQ(t.alpha(), 4);
    EXPECT_EQ(Color::fromQColor(ToolkitColor(5, 6, 7, 8)), Color(5, 6, 7, 8));
}

} // namespace
