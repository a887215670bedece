/*
 * Turns pointer strokes into erased pixels of a picture. A SharedPicture decodes its file at most
 * once and hands the same read-only pixels to its holders. An ErasableSurface builds its own mask
 * from those pixels, in awake() or in the first update() that finds them ready. From then on
 * update() maps the frame's stroke from screen to mask pixels, stamps it, and refreshes the
 * fraction if something changed. The revision rises with each change of the look, and freeze()
 * ends the cycle by baking the mask into a copy of the picture.
 */
#include "engine/erase/erasable_surface.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/pointer_input.h"
#include "engine/core/work_aside.h"
#include "engine/core/world.h"
#include "engine/erase/erase_activity.h"
#include "engine/erase/picture_raster.h"
#include "engine/erase/stroke_on_widgets.h"
#include "engine/erase/svg_drawing.h"

namespace engine {

SharedPicture::SharedPicture(std::string path, int width, int height)
    : path_(std::move(path)), width_(width), height_(height) {}

// The picture is already decoded, so tried_ starts true and pixels() returns it at once. The width
// and height are declared before pixels_, so they are read before the image is moved away.
SharedPicture::SharedPicture(PixelImage image)
    : width_(image.width),
      height_(image.height),
      tried_(true),
      pixels_(std::make_shared<const PixelImage>(std::move(image))) {}

void SharedPicture::prepare() {
    if (tried_ || pending_.valid()) return;
    // Runs on the calling thread, before the worker exists, so that the worker finds the PNG
    // decoder set up.
    prepareDecodersForThreads();
    // Quietly: the log is the main thread's; the result is logged when it is taken.
    pending_ = startAside([path = path_, w = width_, h = height_] { return rasterisePictureQuietly(path, w, h); });
}

// A picture made from pixels has no path and so is not waiting for a decoder.
bool SharedPicture::waiting() { return !tried_ && !path_.empty() && !svgPicturesReady({path_}); }

std::shared_ptr<const PixelImage> SharedPicture::pixels() {
    if (tried_ || waiting()) return pixels_;
    // Set before the outcome is known: a failed decoding is logged once, and later calls return
    // null without trying again.
    tried_ = true;
    // get() blocks until the worker is done and rethrows what it threw. Without prepare() the
    // decoding runs here, on the caller's thread.
    PictureResult result = pending_.valid() ? pending_.get() : rasterisePictureQuietly(path_, width_, height_);
    if (result) {
        pixels_ = std::make_shared<const PixelImage>(std::move(result).value());
    } else {
        logWarning(result.error());
    }
    return pixels_;
}

bool ErasableSurface::ensureMask() {
    if (mask_) return true;
    if (!source_) return false;
    pixels_ = source_->pixels();
    if (!pixels_) return false;
    mask_.emplace(*pixels_);
    if (mask_->visiblePixels() == 0)
        logWarning("erasable picture \"" + picture + "\" on " + gameObject()->name() +
                   " has no visible pixels; it always reads as untouched");
    // Erasing may have been switched off while there was no mask, and a new mask starts with it
    // on.
    mask_->setErasingEnabled(erasingEnabled_);
    ++revision_;
    return true;
}

void ErasableSurface::awake() {
    // A picture still on its way is no error, since update() tries again each frame.
    if (!ensureMask() && source_ && !source_->waiting())
        logError("erasable part " + gameObject()->name() + " has no usable picture (\"" + picture +
                 "\"); it cannot be erased");
}

void ErasableSurface::update() {
    // A picture still being decoded is taken up in the first frame it is ready.
    if (!mask_ && !(source_ && ensureMask())) return;
    // Stamps come before the fraction, so what is erased in this frame counts in this frame.
    eraseAlongStroke();
    if (recomputeDue_) updateFraction();
}

void ErasableSurface::eraseAlongStroke() {
    if (!erasingEnabled_) return;
    const PointerInput* pointer = serviceFor<PointerInput>(*this);
    if (!pointer) return;
    const std::vector<Vec2>& stroke = pointer->strokeThisFrame();
    if (stroke.empty()) return;
    const float radius = brushInMaskPixels();
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 0)) return;
    strokeInMask_.clear();
    for (Vec2 p : stroke) strokeInMask_.push_back(toMaskPixels(p));
    if (!reachesMask(strokeInMask_, radius)) return;
    // A finger on a widget (a button, a panel laid over the level) works the widget, not
    // the picture hidden under it; the eraser cursor follows the same rule. Each point of
    // the stroke counts on its own, so the part drawn on the picture before the finger
    // reached a button still erases.
    static const std::vector<bool> kNoWidgets;
    const StrokeOnWidgets* widgets = serviceFor<StrokeOnWidgets>(*this);
    const std::vector<bool>* onWidgetPoints = widgets && widgets->points ? widgets->points() : nullptr;
    const std::vector<bool>& onWidget = onWidgetPoints ? *onWidgetPoints : kNoWidgets;
    // A point past the end of the list counts as off any widget, so the empty list lets the whole
    // stroke erase.
    auto offWidget = [&](size_t i) { return i >= onWidget.size() || !onWidget[i]; };
    bool changed = false;
    // The loop below works on pairs and starts at 1, so a tap of one point needs its own stamp.
    if (strokeInMask_.size() == 1 && offWidget(0))
        changed = mask_->stampPoint(strokeInMask_[0].x, strokeInMask_[0].y, radius);
    for (size_t i = 1; i < strokeInMask_.size(); ++i) {
        if (!offWidget(i)) continue;
        Vec2 from = strokeInMask_[i - 1], to = strokeInMask_[i];
        if (pointer->startsNewStroke(i) || !offWidget(i - 1)) {
            // The stamp stands left of the "or", so it runs even when changed is already true.
            // Example: with points 0, 1, 2 and point 1 on a widget, i = 1 is skipped and i = 2
            // stamps a dot instead of a line across the widget.
            changed = mask_->stampPoint(to.x, to.y, radius) || changed;  // nothing joins it to the point before
        } else {
            changed = mask_->stampSegment(from.x, from.y, to.x, to.y, radius) || changed;
        }
    }
    if (changed) {
        recomputeDue_ = true;
        ++revision_;
        if (EraseActivity* erasing = serviceFor<EraseActivity>(*this)) erasing->noteErased(clock().frameCount());
    }
}

// Compares the stroke's bounding box, grown by the radius, with the mask. The points must not be
// empty. Example: x from -30 to -15 with radius 10 reaches -5 at most, so nothing is stamped. A
// diagonal stroke past a corner may still pass, and the stamp then finds no pixel to change.
bool ErasableSurface::reachesMask(const std::vector<Vec2>& points, float radius) const {
    float minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (Vec2 p : points) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    return maxX + radius >= 0 && minX - radius <= mask_->width() && maxY + radius >= 0 &&
           minY - radius <= mask_->height();
}

// Local space has its origin at the picture's centre with y up; the mask starts at the top left
// with y down. Example: size 200x100 and a mask of 400x200 give a scale of 2, so local (-100, 50)
// becomes (0, 0) and the centre becomes (200, 100).
Vec2 ErasableSurface::toMaskPixels(Vec2 screen) const {
    const Camera* camera = serviceFor<Camera>(*this);
    if (!camera) return screen;
    Vec3 local = gameObject()->inverseTransformPoint(camera->screenToWorld(screen));
    const float sx = size.x != 0 ? mask_->width() / size.x : 0;
    const float sy = size.y != 0 ? mask_->height() / size.y : 0;
    return {(local.x + size.x / 2) * sx, (size.y / 2 - local.y) * sy};
}

float ErasableSurface::brushInMaskPixels() const {
    Vec3 s = gameObject()->lossyScale();
    // The geometric mean of both scales keeps the brush round under uneven scaling. Example: scale
    // 4 by 1 gives 2, so a radius of 40 is 20 local units, or 40 pixels when 200 mask pixels span
    // 100 units. A zero scale returns 0, which stops the stroke.
    const float worldPerLocal = std::sqrt(std::abs(s.x * s.y));
    if (!(worldPerLocal > 0) || size.x <= 0) return 0;
    return brushRadius / worldPerLocal * (mask_->width() / size.x);
}

void ErasableSurface::updateFraction() {
    recomputeDue_ = false;
    fraction_ = mask_ ? mask_->erasedFraction() : 0.0f;
}

void ErasableSurface::reset() {
    if (!mask_) return;
    mask_->reset();
    recomputeDue_ = true;
    ++revision_;
}

void ErasableSurface::switchOffErasing() {
    erasingEnabled_ = false;
    if (mask_) mask_->setErasingEnabled(false);
}

void ErasableSurface::freeze() {
    GameObject* owner = gameObject();
    auto* frozen = owner->addComponent<FrozenPicture>();
    frozen->size = size;
    frozen->color = color;
    frozen->order = order;
    // A mask left empty by a picture it could not use has no alpha to apply.
    if (pixels_ && mask_ && mask_->width() == pixels_->width && mask_->height() == pixels_->height) {
        // A copy, because other clones may show the same shared pixels.
        auto look = std::make_shared<PixelImage>(*pixels_);
        const std::uint8_t* left = mask_->alphaData();
        const std::size_t count = static_cast<std::size_t>(look->width) * static_cast<std::size_t>(look->height);
        // Only alpha is scaled; the colours stay. Example: alpha 128 stays 128 where the mask
        // holds 255 and becomes 0 where it holds 0.
        for (std::size_t i = 0; i < count; ++i)
            look->rgba[i * 4 + 3] = static_cast<std::uint8_t>(look->rgba[i * 4 + 3] * left[i] / 255);
        frozen->image = std::move(look);
    } else {
        frozen->image = pixels_;
    }
    switchOffErasing();
    if (World* w = world()) w->destroy(this);
}

}  // namespace engine
