// The pictures of the virtual card, drawn straight into the requested format: eight
// colour bars that move one step per picture (tuner, station-specific order), a grey
// ramp (composite), a check pattern (S-Video) or snow. Colour controls: 0..10000, 5000
// neutral. Allocates nothing.
#pragma once

#include "platform/media/base/media_types.h"

#include <cstddef>
#include <cstdint>

namespace zem::vcard {

enum class PictureSource { Station, Composite, SVideo, Snow };

struct ColorControls {
    long brightness = 5000;
    long contrast = 5000;
    long hue = 5000;
    long saturation = 5000;
};

// Fills one picture of type (RGB555, RGB24, YUY2 or YV12); false when the type is not
// one of them or size is below the picture's bytes.
bool DrawTestPicture(const platform::media::MediaType& type, PictureSource source, uint32_t stationSeed,
                     uint64_t frame, const ColorControls& controls, uint8_t* out, size_t size);

}  // namespace zem::vcard
