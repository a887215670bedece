#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "engine/ui/widgets.h"
#include "game/end_of_level_services.h"

// Cross-promotion of another of our games: its store link, name and icon from
// the remote configuration, and whether the player has already followed the link.
class CC_Push : public engine::SingleInstance<CC_Push, engine::Newcomer::stays, engine::AcrossReloads::dropped,
                                              engine::Component, PromotedGame>,
                public PromotedGame {
public:
    static constexpr engine::InstanceSlot<CC_Push>& instance = slot;  // the first one created

    std::string adr_LinkIconPush;
    std::string adr_LinkPush;
    std::string adr_NameGamePush;
    bool isGameDownloaded = false;

    bool IsGameDownloaded() const override { return isGameDownloaded; }
    // Takes the promoted game from the configuration in force after delay seconds.
    void LoadData(float delay);
    engine::Routine IELoadData(float delay);
    // Downloads the promoted game's icon into img; on any failure img keeps its picture.
    void CreateIconPush(engine::ui::Image* img);
    engine::Routine IECreateIconPush(engine::Ref<engine::ui::Image> img);
    // Opens the promoted game's link and records it; false when there is no link.
    bool DownloadGame();
    // False when the current game was already recorded.
    bool SaveGameDownload();
    // The key of the current promoted game: its link from "?id=" on, or "".
    std::string GetPackageName() const;

    void start() override;
};
