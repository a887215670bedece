#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace backend {

// The maker's page token: read from `path`, or made there (owner-only) when
// the file is missing, so it stays the same for a data folder.
engine::Result<std::string> loadOrMakeAdminToken(const std::string& path);

// Whether `given` is the token, in time that does not depend on where they differ.
bool isAdminToken(std::string_view given, std::string_view token);

}  // namespace backend
