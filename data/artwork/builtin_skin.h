// The built-in skin: the container drawn by the artwork tool at build time and
// compiled into the programs.
#pragma once

#include <cstdint>
#include <span>

namespace data {

std::span<const uint8_t> BuiltinSkinBytes();

}  // namespace data
