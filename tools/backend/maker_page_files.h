#pragma once

#include <string_view>

namespace backend {

// The page's files from tools/backend/maker_page/, built into the binary.
extern const std::string_view kMakerPageHtml;
extern const std::string_view kMakerPageCss;
extern const std::string_view kMakerPageJs;

}  // namespace backend
