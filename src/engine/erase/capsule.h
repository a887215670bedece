#pragma once

namespace engine {

// The area a round brush of radius r covers while it moves from (x0, y0) to (x1, y1):
// every point within r of the segment. Pixel (x, y) is inside when its centre
// (x + 0.5, y + 0.5) is. Coordinates are mask pixels with (0, 0) at the top-left corner.
class Capsule {
public:
    Capsule(float x0, float y0, float x1, float y1, float radius);

    // False for a non-positive radius or any coordinate that is not a finite number.
    bool isValid() const { return valid_; }

    struct Rows {
        int first = 0;
        int end = 0;  // one past the last row
    };
    struct Span {
        int first = 0;
        int end = 0;  // one past the last pixel
    };

    // Rows that can hold pixels inside, clipped to [0, height).
    Rows rows(int height) const;
    // Pixels of row y inside, clipped to [0, width); empty (first >= end) when none.
    Span span(int y, int width) const {
        if (valid_ && width > 0 && x0_ == x1_ && y0_ == y1_) return tapSpan(y, width);
        return sweptSpan(y, width);
    }

private:
    Span tapSpan(int y, int width) const;    // one disc
    Span sweptSpan(int y, int width) const;  // two discs and the band between them
    double x0_, y0_, x1_, y1_, radius_;
    bool valid_;
};

}  // namespace engine
