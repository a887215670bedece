/*
 * Settles on one key by taking the first source that is set; a later source is not tried when an
 * earlier one fails.
 */
#include "key_source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace backend {

namespace {

std::string trimmed(std::string text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

ResolvedKey resolveKey(const KeySource& source) {
    // An empty value counts as given, so it yields an empty key without looking at file or
    // environment.
    if (source.value) return {*source.value, ""};
    if (source.file) {
        std::ifstream in(*source.file, std::ios::binary);
        if (!in) return {"", "cannot read the key file " + *source.file};
        std::ostringstream content;
        content << in.rdbuf();
        // Editors add a final newline; it is not part of the key.
        std::string key = trimmed(content.str());
        // A blank file is an error, because an empty key would turn the check off.
        if (key.empty()) return {"", "the key file " + *source.file + " is empty"};
        return {key, ""};
    }
    if (!source.environmentVariable.empty()) {
        if (const char* value = std::getenv(source.environmentVariable.c_str())) return {value, ""};
    }
    return {"", ""};
}

}  // namespace backend
