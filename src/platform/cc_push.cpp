#include "platform/cc_push.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime.h"

CC_Push* CC_Push::instance = nullptr;

void CC_Push::awake() {
    if (!instance) instance = this;
}

void CC_Push::onDestroy() {
    if (instance == this) instance = nullptr;
}

void CC_Push::start() { isGameDownloaded = engine::Runtime::current()->prefs().hasKey(GetPackageName()); }

std::string CC_Push::GetPackageName() const {
    auto at = adr_LinkPush.find("?id=");
    return at == std::string::npos ? std::string() : adr_LinkPush.substr(at);
}

bool CC_Push::DownloadGame() {
    if (adr_LinkPush.empty()) return false;
    engine::Runtime* rt = engine::Runtime::current();
    if (rt->openLink) rt->openLink(adr_LinkPush);
    SaveGameDownload();
    return true;
}

bool CC_Push::SaveGameDownload() {
    auto& store = engine::Runtime::current()->prefs();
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
