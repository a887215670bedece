/*
 * Keeps the process-wide runtime pointer set for as long as an Installation lives; a second one
 * throws before it changes the pointer.
 */
#include "engine/runtime/static_entry_seam.h"

#include <stdexcept>

namespace engine {

Runtime* StaticEntrySeam::installed_ = nullptr;

StaticEntrySeam::Installation::Installation(Runtime& runtime) : runtime_(runtime) {
    if (installed_) throw std::logic_error("engine: a second runtime was installed for the static entry points");
    installed_ = &runtime_;
}

StaticEntrySeam::Installation::~Installation() {
    if (installed_ == &runtime_) installed_ = nullptr;
}

}  // namespace engine
