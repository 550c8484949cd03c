// The TV program's string table as written in data/strings/zemtuvo.strings.
#pragma once

#include <string_view>

namespace data {

std::string_view ZemtuvoStringSource();

}  // namespace data
