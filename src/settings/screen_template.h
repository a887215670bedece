#pragma once

#include <string>

// A screen shape with the canvas scaler's width-or-height match that suits it.
class ScreenTemplate {
public:
    static constexpr const char* FORMAT_NAME = "Screen {0}/{1}";

    float screenWidth = 0;
    float screenHeight = 0;
    float canvasScalerMatch = 0;  // 0 scales by width, 1 by height

    ScreenTemplate() = default;
    ScreenTemplate(float width, float height, float match)
        : screenWidth(width), screenHeight(height), canvasScalerMatch(match) {}

    float ScreenWidth() const { return screenWidth; }
    float ScreenHeight() const { return screenHeight; }
    float MatchWidthOrHeight() const { return canvasScalerMatch; }
    float ScreenAspect() const { return screenWidth / screenHeight; }
    // FORMAT_NAME with the width and the height in their shortest decimal form.
    std::string Name() const;
};
