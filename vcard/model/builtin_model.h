// The countries of the model shipped with the virtual card.
#pragma once

#include <vector>

#include "vcard/model/broadcast_model.h"

namespace zem::vcard {

std::vector<CCountry> BuiltInCountries();

}  // namespace zem::vcard
