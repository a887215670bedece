/*
 * Converts the environment to and from its exact member name; a value outside the enumerators is
 * written as its number.
 */
#include "net/evironment.h"

std::string memberName(Evironment value) {
    switch (value) {
        case Evironment::RELEASED: return "RELEASED";
        case Evironment::DEV: return "DEV";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::optional<Evironment> evironmentNamed(std::string_view name) {
    if (name == "RELEASED") return Evironment::RELEASED;
    if (name == "DEV") return Evironment::DEV;
    return std::nullopt;
}
