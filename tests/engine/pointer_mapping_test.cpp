/*
 * Checks how mouse and finger positions become pixels of the drawing, and which finger of several
 * is listened to. A mouse position comes in window units and a finger position as a share of the
 * window, yet both must land on the same pixel. OneFinger keeps state between events, so its cases
 * are sequences played in order on a fresh object.
 */
#include "engine/render/pointer_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::OneFinger;
using engine::WindowPixels;

TEST(PointerMapping, PointsLandOnTheDrawingAtTheDevicePixelRatio) {
    struct Case {
        const char* name;
        WindowPixels size;
        float x, y;  // mouse in window units
        float shareX, shareY;
        float pixelX, pixelY;  // where both land
    };
    // The four sizes are window width and height, then the same in pixels. At 390 to 1170 the
    // ratio is 3, so x = 100 lands on 300; at 412 to 1081 the right edge lands on 1081. A window
    // of size zero has no ratio to divide by, so the point comes back unchanged.
    const Case cases[] = {
        {"desktop window, ratio 1", {540, 960, 540, 960}, 270, 480, 0.5f, 0.5f, 270, 480},
        {"phone at 3, portrait", {390, 844, 1170, 2532}, 100, 200, 100.0f / 390, 200.0f / 844, 300, 600},
        {"phone at 3, landscape", {844, 390, 2532, 1170}, 844, 390, 1, 1, 2532, 1170},
        {"ratio 2.625", {412, 915, 1081, 2401}, 412, 0, 1, 0, 1081, 0},
        {"a window not sized yet keeps the point", {0, 0, 0, 0}, 10, 20, 0, 0, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Vec2 mouse = engine::mouseToPixels(c.x, c.y, c.size);
        EXPECT_NEAR(mouse.x, c.pixelX, 0.01f);
        EXPECT_NEAR(mouse.y, c.pixelY, 0.01f);
        // A share of a window without pixels says nothing about a position, so the finger is left
        // out for that case.
        if (c.size.pixelsW > 0) {
            engine::Vec2 finger = engine::fingerToPixels(c.shareX, c.shareY, c.size);
            EXPECT_NEAR(finger.x, c.pixelX, 0.05f);
            EXPECT_NEAR(finger.y, c.pixelY, 0.05f);
        }
    }
}

TEST(PointerMapping, AFingerOffTheEdgeStaysOnTheBorder) {
    const WindowPixels phone{390, 844, 1170, 2532};
    // Unclamped, 1.2 of 1170 would be 1404 and the other side would be negative.
    engine::Vec2 beyond = engine::fingerToPixels(1.2f, -0.1f, phone);
    EXPECT_FLOAT_EQ(beyond.x, 1170);
    EXPECT_FLOAT_EQ(beyond.y, 0);
}

TEST(PointerMapping, OnlyTheFirstFingerRubs) {
    using Use = OneFinger::Use;
    struct Event {
        char kind;  // d(own), m(ove), u(p)
        int finger;
        Use expected;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    // When the leading finger lifts, a second one still on the glass is not promoted; a new touch
    // has to come down before moves count again.
    const Case cases[] = {
        {"one finger", {{'d', 1, Use::Down}, {'m', 1, Use::Move}, {'u', 1, Use::Up}}},
        {"a second finger does nothing",
         {{'d', 1, Use::Down},
          {'d', 2, Use::Ignore},
          {'m', 2, Use::Ignore},
          {'m', 1, Use::Move},
          {'u', 2, Use::Ignore},
          {'u', 1, Use::Up}}},
        {"the second finger lifts last: still nothing",
         {{'d', 1, Use::Down}, {'d', 2, Use::Ignore}, {'u', 1, Use::Up}, {'m', 2, Use::Ignore}, {'u', 2, Use::Ignore}}},
        {"after the lift a new finger leads",
         {{'d', 1, Use::Down}, {'u', 1, Use::Up}, {'d', 7, Use::Down}, {'m', 7, Use::Move}, {'m', 1, Use::Ignore}}},
        {"moves and lifts without a touch are dropped", {{'m', 3, Use::Ignore}, {'u', 3, Use::Ignore}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneFinger fingers;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            Use got = e.kind == 'd'   ? fingers.down(e.finger)
                      : e.kind == 'm' ? fingers.move(e.finger)
                                      : fingers.up(e.finger);
            EXPECT_EQ(got, e.expected) << "event " << i;
        }
    }
}
