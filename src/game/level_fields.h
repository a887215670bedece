#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "game/level_format.h"
#include "game/rules/prefab_level_controller_common.h"

// Readers of the fields that several component entries of a level file share. Each
// reports its fault through the context.

// Fails on a field other than "type", "comment" and the allowed ones.
bool onlyFields(const nlohmann::json& spec, std::initializer_list<const char*> allowed, LevelParseContext& ctx);

// A list of count numbers, or the fallback when the field is absent.
std::vector<float> numbersField(const nlohmann::json& spec, const std::string& field, size_t count,
                                std::vector<float> fallback, LevelParseContext& ctx);

// Turns a node with a sprite into an erasable part (once; a second call finds the first part).
ErasablePart* makeErasable(engine::GameObject& node, const std::string& field, LevelParseContext& ctx);

// Nodes named by the field, each made erasable; empty on a fault.
PartList partList(const nlohmann::json& spec, const std::string& field, LevelParseContext& ctx);
engine::Ref<ErasablePart> partField(const nlohmann::json& spec, const std::string& field, LevelParseContext& ctx);

// The text of a node, made with the level texts' look when the node has none.
engine::ui::Text* textOn(engine::GameObject& node);
