#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// SDL_ttf for as long as one of these lives (the library counts its users).
class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Font files tried in order for each character, so one text can mix Latin
// (with Vietnamese marks), Arabic and symbols drawn from different files.
class FontChain {
public:
    struct Run {
        size_t font;  // index into the chain
        std::u32string text;
    };

    // Files that cannot be opened are left out, with a log line.
    explicit FontChain(const std::vector<std::string>& files);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    bool empty() const { return files_.empty(); }
    size_t size() const { return files_.size(); }
    const std::string& file(size_t index) const { return files_[index]; }

    // The first font that has the character; size() when none has it.
    size_t fontFor(char32_t c);
    // Consecutive characters drawn with the same font. Spaces, digits and
    // punctuation stay with the run they stand in when its font has them.
    std::vector<Run> runs(std::u32string_view text);
    // The font at a pixel size, opened on first use; null if it cannot be.
    TTF_Font* font(size_t index, int pixelSize);

    // The standard search list: shipped fonts under the content folder first, then the system's.
    static std::vector<std::string> defaultFiles(const std::string& contentDir);

private:
    struct Closer {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, Closer>;

    TtfLibrary library_;
    std::vector<std::string> files_;
    std::vector<FontPtr> probes_;  // one small instance per file, to ask which characters it has
    std::map<std::pair<size_t, int>, FontPtr> sized_;
    std::unordered_map<char32_t, size_t> coverage_;
};

}  // namespace engine
