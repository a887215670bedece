#pragma once

#include <string>

#include "config_form.h"
#include "console_log.h"
#include "endpoints.h"
#include "platform/open_link_policy.h"
#include "request_store.h"

namespace backend {

struct MakerPageSettings {
    std::string pagePath;  // "/" alone, or "/maker/" beside a browser build
    std::string token;
    OpenLinkPolicy linkPolicy;
};

// The maker's page: what players sent, per-level figures and the remote
// configuration as a form. Everything but its style and script needs the
// token; nothing it answers is kept in the request log.
class MakerPage {
public:
    MakerPage(MakerPageSettings settings, RequestStore& store, ConfigFile& config, ConsoleLog& log);

    void setBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }
    const std::string& pagePath() const { return settings_.pagePath; }

    // Whether the page answers this request rather than the game's endpoints.
    bool serves(const std::string& method, const std::string& path) const;
    Answer answer(const Incoming& request) const;

private:
    Answer route(const Incoming& request) const;
    Answer requests(const Incoming& request) const;
    Answer summary() const;
    Answer configForm() const;
    Answer saveConfig(const Incoming& request) const;

    MakerPageSettings settings_;
    RequestStore& store_;
    ConfigFile& config_;
    ConsoleLog& log_;
    std::string baseUrl_;
};

}  // namespace backend
