// How much sound a stream output keeps queued. A lead of silence is queued when the
// stream (re)starts, so the producer's jitter does not run it dry; sound queued beyond
// the lead and a slack (the producer stalled, then caught up) is skipped at the start of
// the next buffer, so the latency returns to the lead instead of staying high.
#pragma once

#include <algorithm>
#include <cstddef>

namespace platform::audio {

inline constexpr unsigned kOutputLeadMs = 30;
inline constexpr unsigned kOutputSlackMs = 20;

// Frames to skip at the start of a buffer of `frames` when `queued` frames wait ahead of it.
inline size_t FramesToSkip(size_t queued, size_t frames, size_t leadFrames, size_t slackFrames) {
    return queued > leadFrames + slackFrames ? std::min(frames, queued - leadFrames) : 0;
}

}  // namespace platform::audio
