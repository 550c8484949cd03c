/*
 * Maps a shown-mode code, the decoder type and the mute state to a string-table id, and loads the
 * text. Also maps the external video inputs to their labels.
 */
#include "tv/hardware/sound_mode_text.h"

#include <array>

#include "platform/ui/string_table.h"

namespace zem {

unsigned SoundModeTextId(int shownCode, int soundType, bool muted) {
    // The order follows EShownMode, so a code is its own index, e.g. 6 gives IDS_DUALA.
    static constexpr std::array<unsigned, 9> kIds{IDS_MONO, IDS_STEREO_DBX, IDS_SAP,   IDS_STEREO, IDS_MAIN,
                                                  IDS_SUB,  IDS_DUALA,      IDS_DUALB, IDS_FMMONO};
    // Mute is checked first and wins over any code.
    if (muted) return IDS_MUTE;
    // Code 0, negative codes and codes past the table share one text, e.g. 42 with type 0 gives
    // TVAUDIO and -1 with type 2 gives MONO.
    if (shownCode <= 0 || shownCode >= static_cast<int>(kIds.size()))
        return soundType != 0 ? IDS_MONO : IDS_TVAUDIO;
    return kIds[static_cast<size_t>(shownCode)];
}

std::string SoundModeText(int shownCode, int soundType, bool muted) {
    return platform::LoadString(SoundModeTextId(shownCode, soundType, muted));
}

unsigned ExternalInputTextId(int videoSource) {
    if (videoSource == 1) return IDS_EXT;
    if (videoSource == 2) return IDS_SVIDEO;
    return 0;
}

}  // namespace zem
