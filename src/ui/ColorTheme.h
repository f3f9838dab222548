#pragma once
// Colour themes of a panel: a header colour and a body colour. DefaultColorThemes
// holds the six stock themes; a new ColorTheme starts as the yellow one.

#include "platform/math/Geometry.h"

namespace zorvik {

struct ColorThemeData {
    Color header;
    Color body;
};

// A colour from 0-255 components.
constexpr Color ColorOne(float r, float g, float b, float a = 255) { return {r / 255, g / 255, b / 255, a / 255}; }

class DefaultColorThemes {
public:
    static constexpr Color ColorOne(float r, float g, float b, float a = 255) { return zorvik::ColorOne(r, g, b, a); }

    static const ColorThemeData& Yellow() { return yellow; }
    static const ColorThemeData& Green() { return green; }
    static const ColorThemeData& Pink() { return pink; }
    static const ColorThemeData& Purple() { return purple; }
    static const ColorThemeData& Blue() { return blue; }
    static const ColorThemeData& Grey() { return grey; }
    static const ColorThemeData& Gray() { return grey; }

private:
    static constexpr ColorThemeData yellow{zorvik::ColorOne(255, 185, 1), zorvik::ColorOne(255, 242, 181)};
    static constexpr ColorThemeData green{zorvik::ColorOne(17, 137, 5), zorvik::ColorOne(199, 239, 196)};
    static constexpr ColorThemeData pink{zorvik::ColorOne(217, 1, 169), zorvik::ColorOne(255, 195, 244)};
    static constexpr ColorThemeData purple{zorvik::ColorOne(93, 36, 155), zorvik::ColorOne(222, 198, 251)};
    static constexpr ColorThemeData blue{zorvik::ColorOne(1, 121, 215), zorvik::ColorOne(196, 229, 255)};
    static constexpr ColorThemeData grey{zorvik::ColorOne(151, 151, 151), zorvik::ColorOne(250, 250, 250)};
};

// The theme record a panel keeps as content.
struct ColorTheme {
    Color header = DefaultColorThemes::Yellow().header;
    Color body = DefaultColorThemes::Yellow().body;
};

}  // namespace zorvik
