// Builds the VBI description of a station of the virtual card's broadcast model.
#pragma once

#include "vcard/model/broadcast_model.h"
#include "vcard/vbi/vbi_station.h"

namespace zem::vcard {

// The station's daily schedule laid out on `days` days from the date of `from`
// (programmes that run past midnight stop on the next day). Its guide network code is
// the VPS country and network codes ((country & 0xF) << 8 | network).
VbiStation StationFromModel(const CTVStation& station, const VbiDateTime& from, int days = 2);

}  // namespace zem::vcard
