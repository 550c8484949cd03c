// The name of the card's own line on the sound card mixer, as the card's set-up
// registers it: the "Name" value of its media category in the registry. Empty when
// nothing is registered.
#pragma once

#include <string>

namespace zem {

inline constexpr const char* kCardMediaCategoryKey =
    "System\\CurrentControlSet\\Control\\MediaCategories\\{185FEDF9-9905-11D1-95A9-00C04FB925D3}";

std::string CardLineName();

}  // namespace zem
