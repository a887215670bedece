#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"

class UIManager;
class LanguageButton;

// The language panel: one entry per shipped language, the chosen one framed.
// Hidden until the language button opens it.
LanguageButton* buildLanguagePanel(engine::World& world, engine::GameObject* parent, UIManager& screen);
