#include "app/shipped_files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Next to the binary (the build tree links the data in), else in the share
// folder of an installed one; never a path of the tree it was built from.
fs::path findShipped(const std::string& relative) {
    const fs::path installed = executableDir() / ".." / "share" / "rubout";
    for (const fs::path& base : {executableDir(), installed}) {
        std::error_code ec;
        if (fs::exists(base / relative, ec)) return fs::weakly_canonical(base / relative, ec);
    }
    return (installed / relative).lexically_normal();
}
}  // namespace

std::string findContentDir() { return findShipped("data").string(); }
std::string findShippedSettings() { return findShipped("config/settings.json").string(); }
