#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/erase/coverage_mask.h"
#include "engine/erase/picture_raster.h"
#include "engine/erase/pixel_image.h"

namespace engine {

// A picture file decoded once and shared by every clone of the object that shows it.
// Decoding waits for the first clone that enters the scene, so reading a catalogue of
// levels costs nothing per picture, unless it was started ahead on a worker thread.
class SharedPicture {
public:
    SharedPicture(std::string path, int width, int height);
    explicit SharedPicture(PixelImage image);

    // Starts decoding on a worker thread, so that the frame that shows the picture finds
    // it ready; does nothing once started or decoded.
    void prepare();
    // Null when the file could not be decoded (logged once), or while waiting(). Waits for
    // a decoding that prepare() started and that has not finished yet.
    std::shared_ptr<const PixelImage> pixels();
    // Whether the platform's decoder still has the file on its way (a browser's SVG
    // decoding); asks it for the file first.
    bool waiting();
    const std::string& path() const { return path_; }
    // Whether decoding has started (ahead or not).
    bool started() const { return tried_ || pending_.valid(); }

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    bool tried_ = false;
    std::future<PictureResult> pending_;
    std::shared_ptr<const PixelImage> pixels_;
};

// A picture the finger rubs away, centred on its object and `size` world units large.
// While the primary pointer is down, the round brush is swept along the segment between
// successive pointer positions, and the erased fraction is recomputed in every frame in
// which the picture changed and in the frame after a reset.
class ErasableSurface : public ComponentOf<ErasableSurface> {
public:
    static constexpr float kDefaultBrushRadius = 40;  // world units

    std::string picture;  // path under the data folder, for messages
    Vec2 size{100, 100};
    Color color{1, 1, 1, 1};
    int order = 0;
    float brushRadius = kDefaultBrushRadius;

    void setPicture(std::shared_ptr<SharedPicture> source) { source_ = std::move(source); }
    // Starts decoding the picture ahead, off the frame that will show it.
    void preparePicture() {
        if (source_) source_->prepare();
    }
    const SharedPicture* source() const { return source_.get(); }
    void setPicture(PixelImage image) { source_ = std::make_shared<SharedPicture>(std::move(image)); }

    // The last computed fraction, 0 (untouched) to 1.
    float erasedFraction() const { return fraction_; }
    // Recomputes now.
    void updateFraction();
    // Restores every pixel; the fraction follows at the next update.
    void reset();
    // The finger no longer erases; the look stays.
    void switchOffErasing();
    bool erasingEnabled() const { return erasingEnabled_; }
    // Leaves the current look behind as a plain picture and removes this component.
    void freeze();

    // For the renderer: the picture, what is left of it, and a count that changes with
    // every change of the look.
    const PixelImage* pixels() const { return pixels_.get(); }
    CoverageMask* mask() { return mask_ ? &*mask_ : nullptr; }
    std::uint64_t revision() const { return revision_; }

    void awake() override;
    void update() override;

private:
    bool ensureMask();
    void eraseAlongStroke();
    // Whether the brush swept along the points can touch the mask at all.
    bool reachesMask(const std::vector<Vec2>& points, float radius) const;
    Vec2 toMaskPixels(Vec2 screen) const;
    float brushInMaskPixels() const;

    std::shared_ptr<SharedPicture> source_;
    std::shared_ptr<const PixelImage> pixels_;
    std::optional<CoverageMask> mask_;
    std::vector<Vec2> strokeInMask_;  // kept to spare an allocation per frame
    float fraction_ = 0;
    bool recomputeDue_ = false;
    bool erasingEnabled_ = true;
    std::uint64_t revision_ = 0;
};

// What an erasable picture looked like when its erasing was taken away.
class FrozenPicture : public ComponentOf<FrozenPicture> {
public:
    std::shared_ptr<const PixelImage> image;  // straight alpha, the erased pixels transparent
    Vec2 size{100, 100};
    Color color{1, 1, 1, 1};
    int order = 0;
};

}  // namespace engine
