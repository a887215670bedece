/*
 * Chooses a font file for each character and opens fonts at the sizes asked for. The constructor
 * keeps the files that open, each with a small probe font; fontFor() asks the probes in chain
 * order, runs() groups characters by the answer, and font() gives the sized font for a run's
 * index. Without SDL_ttf or any readable file the chain stays empty and font() returns null.
 */
#include "engine/render/font_chain.h"

#include <cctype>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

TtfLibrary::TtfLibrary() : ok_(TTF_Init() == 0) {
    if (!ok_) logError(std::string("text drawing is off: ") + TTF_GetError());
}

TtfLibrary::~TtfLibrary() {
    // SDL_ttf counts its starts, so only one that succeeded may be paired with a quit.
    if (ok_) TTF_Quit();
}

FontChain::FontChain(const std::vector<std::string>& files) {
    if (!library_.ok()) return;
    for (const std::string& f : files) {
        std::error_code ec;
        if (!std::filesystem::exists(f, ec)) continue;
        FontPtr probe(TTF_OpenFont(f.c_str(), 16));
        if (!probe) {
            logWarning("font " + f + " cannot be read: " + TTF_GetError());
            continue;
        }
        // Both lists grow together, so an index means the same file in each.
        files_.push_back(f);
        probes_.push_back(std::move(probe));
    }
    if (files_.empty()) logWarning("no font found: texts will not be drawn");
}

FontChain::~FontChain() {
    // The fonts go before the library they belong to.
    sized_.clear();
    probes_.clear();
}

size_t FontChain::fontFor(char32_t c) {
    auto it = coverage_.find(c);
    if (it != coverage_.end()) return it->second;
    size_t found = files_.size();
    for (size_t i = 0; i < probes_.size(); ++i)
        if (TTF_GlyphIsProvided32(probes_[i].get(), c)) {
            found = i;
            break;
        }
    // Misses are remembered too, as files_.size(), so the probes are asked once per character.
    coverage_.emplace(c, found);
    return found;
}

namespace {
bool isNeutral(char32_t c) {
    // The test against 0x80 comes before ispunct(), which is undefined for values outside the
    // range of unsigned char.
    return c == U' ' || (c >= U'0' && c <= U'9') || (c < 0x80 && std::ispunct(static_cast<int>(c))) ||
           (c >= 0x2000 && c <= 0x206F);
}
}  // namespace

std::vector<FontChain::Run> FontChain::runs(std::u32string_view text) {
    std::vector<Run> out;
    for (char32_t c : text) {
        // No font has it: the first font draws its missing-glyph box.
        size_t f = fontFor(c);
        if (f >= files_.size()) f = 0;
        if (!out.empty()) {
            Run& last = out.back();
            // A space after Arabic letters may belong to an earlier font, yet it stays in the
            // Arabic run if that font has it. The size test keeps an empty chain from indexing
            // probes_.
            bool stay = f == last.font || (isNeutral(c) && last.font < probes_.size() &&
                                           TTF_GlyphIsProvided32(probes_[last.font].get(), c));
            if (stay) {
                last.text.push_back(c);
                continue;
            }
        }
        out.push_back({f, std::u32string(1, c)});
    }
    return out;
}

TTF_Font* FontChain::font(size_t index, int pixelSize) {
    if (index >= files_.size()) return nullptr;
    auto key = std::make_pair(index, pixelSize);
    auto it = sized_.find(key);
    if (it != sized_.end()) return it->second.get();
    FontPtr f(TTF_OpenFont(files_[index].c_str(), pixelSize));
    if (f) {
        TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
    }
    TTF_Font* raw = f.get();
    // A failed open is stored as null, so that size is not tried again. Opened fonts stay here
    // until the chain is destroyed, which keeps the raw pointers valid.
    sized_.emplace(key, std::move(f));
    return raw;
}

std::vector<std::string> FontChain::defaultFiles(const std::string& contentDir) {
    const std::string noto = "/usr/share/fonts/truetype/noto/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    return {
        contentDir + "/fonts/game-bold.ttf",  // a font shipped with the game wins
        noto + "NotoSans-Bold.ttf",          noto + "NotoSansArabic-Bold.ttf",
        dejavu + "DejaVuSans-Bold.ttf",  // symbols the others lack
        noto + "NotoSans-Regular.ttf",       noto + "NotoSansArabic-Regular.ttf", dejavu + "DejaVuSans.ttf",
    };
}

}  // namespace engine
