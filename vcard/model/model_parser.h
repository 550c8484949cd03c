// The text form of the broadcast model (see README.md in this folder).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vcard/model/broadcast_model.h"

namespace zem::vcard {

// Fills countries and returns true, or returns false with *error = "line N: ...".
bool ParseModelText(std::string_view text, std::vector<CCountry>& countries, std::string* error);

}  // namespace zem::vcard
