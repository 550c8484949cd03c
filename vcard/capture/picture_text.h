// Text drawn into the virtual card's pictures (the station's name and a clock), with a
// built-in 5 x 7 dot font: white letters on a black box, straight into the picture's
// own format. Upper-case letters, digits and a little punctuation; lower case is shown
// in upper case and anything else as a blank. Allocates nothing.
#pragma once

#include "platform/media/base/media_types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zem::vcard {

// Draws text with its top-left corner at (x, y) (top-down picture coordinates), dots of
// scale x scale pixels; what falls outside the picture is cut off. False when the type
// is not RGB555, RGB24, YUY2 or YV12 or size is below the picture's bytes.
bool DrawPictureText(const platform::media::MediaType& type, std::string_view text, int x, int y, int scale,
                     uint8_t* out, size_t size);

// Whether a dot of the character's glyph is set (column 0-4, row 0-6).
bool GlyphDot(char c, int column, int row);

}  // namespace zem::vcard
