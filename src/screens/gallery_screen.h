#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "gallery/gallery_information.h"

class UIManager;

// The shipped gift catalogue, in order: one gift per five solved levels.
const std::vector<Gift>& shippedGifts();

// The gallery screen with one tile per gift, the full-screen picture view and
// the gift catalogue; hidden until asked for. Also the panel behind the gift
// at the end of the progress bar.
engine::GameObject* buildGalleryScreen(engine::World& world, engine::GameObject* parent, UIManager& screen);
// The badge on the gallery button while a gift waits to be collected.
void attachGalleryBadge(engine::World& world, engine::GameObject* galleryButton);
