#include "platform/cc_push.h"

#include "engine/core/log.h"
#include "engine/http/web_picture_download.h"
#include "engine/i18n/text_cut.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "net/remote_config_manager.h"
#include "platform/open_link.h"
#include "platform/open_link_policy.h"

namespace {
// The name is laid out on the popup: a text of any length from the server must not stall the window.
constexpr std::size_t kLongestShownName = 40;

std::string shownName(const std::string& name) {
    std::string cut = engine::cutToCharacters(name, kLongestShownName);
    if (cut.size() < name.size())
        engine::logWarning("more games: the promoted game's name (" + std::to_string(name.size()) +
                           " bytes) is cut to its first " + std::to_string(kLongestShownName) + " characters");
    return cut;
}
}  // namespace

void CC_Push::start() { LoadData(2.0f); }

void CC_Push::LoadData(float delay) { startRoutine(IELoadData(delay)); }

engine::Routine CC_Push::IELoadData(float delay) {
    co_await engine::WaitSeconds{delay};
    const std::shared_ptr<RemoteConfigData> held = RemoteConfigManager::Config();
    const DataRemote& config = held->data;
    // A missing text keeps the scene's value; an empty one is taken.
    if (config.Push_Adr_linkIcon) adr_LinkIconPush = *config.Push_Adr_linkIcon;
    if (config.Push_Adr_linkGame) adr_LinkPush = *config.Push_Adr_linkGame;
    if (config.Push_Adr_nameGame) adr_NameGamePush = shownName(*config.Push_Adr_nameGame);
    if (const auto* store = engine::serviceFor<engine::PreferenceStore>(*this))
        isGameDownloaded = store->hasKey(GetPackageName());
}

void CC_Push::CreateIconPush(engine::ui::Image* img) { startRoutine(IECreateIconPush(img)); }

engine::Routine CC_Push::IECreateIconPush(engine::Ref<engine::ui::Image> img) {
    engine::Runtime* rt = engine::serviceFor<engine::Runtime>(*this);
    if (adr_LinkIconPush.empty() || !rt) co_return;
    const std::string address = adr_LinkIconPush;
    // Capped in size, time and pixels: the address comes from the remote configuration.
    engine::WebPictureDownload::Limits limits;
    // The player's own network stays out of reach, unless our own server is on it (a local backend).
    limits.peers.publicOnly = true;
    limits.peers.trustedHost = rt->settings().remoteApiHost;
    std::shared_ptr<engine::WebPictureDownload> download =
        engine::WebPictureDownload::start(rt->http(), address, limits);
    engine::WaitUntil downloaded = engine::waitFor(download);
    co_await downloaded;
    std::shared_ptr<const engine::PixelImage> picture = download->picture();
    if (!picture) {
        engine::logWarning("more games: the icon at " + printableLink(address) + " is not used: " + download->error());
        co_return;
    }
    if (!img) co_return;
    img->pixels = std::move(picture);
    engine::logInfo("more games: the promoted game's icon is shown (" + std::to_string(img->pixels->width) + "x" +
                    std::to_string(img->pixels->height) + ")");
}

std::string CC_Push::GetPackageName() const {
    auto at = adr_LinkPush.find("?id=");
    return at == std::string::npos ? std::string() : adr_LinkPush.substr(at);
}

bool CC_Push::DownloadGame() {
    if (adr_LinkPush.empty()) return false;
    // The link comes from the remote configuration: the opener's policy decides what may open.
    openLink(adr_LinkPush);
    // Recorded whatever became of the link, because openLink reports nothing back.
    SaveGameDownload();
    return true;
}

bool CC_Push::SaveGameDownload() {
    engine::PreferenceStore* found = engine::serviceFor<engine::PreferenceStore>(*this);
    if (!found) return false;
    engine::PreferenceStore& store = *found;
    const std::string key = GetPackageName();
    engine::logInfo("==============> Packake name: " + key);
    if (store.hasKey(key)) {
        engine::logInfo("===============> game da tai roi!");
        return false;
    }
    engine::logInfo("===============> tai game thanh cong!");
    store.setInt(key, 1);
    isGameDownloaded = true;
    return true;
}
