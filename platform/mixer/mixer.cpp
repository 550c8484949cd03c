/*
 * Finds the first line of a component; speakers and recording must be destination lines, and every
 * other component must be a source line. The result is the line index, or -1.
 */
#include "platform/mixer/mixer.h"

namespace platform::mixer {

int FindLine(const IMixer& mixer, MixerComponent component) {
    const bool wantSource = component != MixerComponent::Speakers && component != MixerComponent::WaveIn;
    MixerLine line;
    for (int i = 0; i < mixer.LineCount(); ++i) {
        if (mixer.GetLine(i, line) && line.component == component && line.isSource == wantSource) return i;
    }
    return -1;
}

}  // namespace platform::mixer
