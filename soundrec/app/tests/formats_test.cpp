/*
 * Checks command-line parsing into AudoraOptions, the quality presets and attribute formats with
 * their text, and the rounding and clock text of playback lengths, each with tables of inputs and
 * expected results.
 */
#include "soundrec/app/formats.h"

#include <gtest/gtest.h>

#include "soundrec/app/command_line.h"

namespace audora {
namespace {

// The cases show that switch letters ignore case, a bare /r records with 0 seconds, bad or
// out-of-range numbers give 0 while the switch still counts, and plain arguments are skipped. Only
// three switches are read, a later /q replacing an earlier one.
TEST(CommandLine, ReadsTheSwitchForms) {
    const struct {
        std::vector<std::string> args;
        bool record;
        int seconds;
        bool haveQuality;
        int quality;
        bool play;
    } cases[] = {
        {{}, false, 0, false, 0, false},
        {{"/r600", "/q1"}, true, 600, true, 1, false},
        {{"/q5"}, false, 0, true, 5, false},
        {{"/p"}, false, 0, false, 0, true},
        {{"/R5", "/Q2"}, true, 5, true, 2, false},
        {{"/r"}, true, 0, false, 0, false},
        {{"/rabc", "/q-1"}, true, 0, true, 0, false},
        {{"/r99999999999"}, true, 0, false, 0, false},
        {{"file.wav", "/p"}, false, 0, false, 0, true},
        {{"/q1", "/q2", "/q3", "/r5"}, false, 0, true, 3, false},  // three switches at most
    };
    for (const auto& c : cases) {
        const AudoraOptions o = ParseCommandLine(c.args);
        // Cases are told apart by their first argument.
        SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(o.m_record, c.record);
        EXPECT_EQ(o.m_recordSeconds, c.seconds);
        EXPECT_EQ(o.m_haveQuality, c.haveQuality);
        EXPECT_EQ(o.m_quality, c.quality);
        EXPECT_EQ(o.m_play, c.play);
    }
}

TEST(Formats, PresetsAndTheAttributeList) {
    const struct {
        int quality;
        uint32_t rate;
        uint16_t bits, channels;
    } presets[] = {{1, 44100, 16, 2}, {2, 22050, 8, 1}, {3, 11025, 8, 1}, {0, 8000, 8, 1}, {5, 8000, 8, 1}};
    for (const auto& p : presets) {
        const WaveFormat f = QualityFormat(p.quality);
        EXPECT_EQ(f, platform::audio::MakePcmFormat(p.rate, p.bits, p.channels)) << p.quality;
    }
    const auto list = AttributeFormats();
    // The kb/sec figure is bytes per second over 1024, cut down: 8000 / 1024 gives 7, and 176400 /
    // 1024 gives 172.
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(AttributeText(list.front()), "8000 Hz, 8 Bit, Mono, 7 kb/sec.");
    EXPECT_EQ(AttributeText(list.back()), "44100 Hz, 16 Bit, Stereo, 172 kb/sec.");
    EXPECT_EQ(PresetOf(list.back()), 1);
}

// 10.125 seconds, exactly an eighth past 10, stays 10 while 10.2 rounds up to 11. A zero length or
// zero rate gives 1. 1000000 seconds is 277:46:40, whose hours show as 99.
TEST(Formats, PlaybackSecondsRoundOnlyPastAnEighth) {
    EXPECT_EQ(PlaybackSeconds(10100, 1000), 10u);
    EXPECT_EQ(PlaybackSeconds(10125, 1000), 10u);
    EXPECT_EQ(PlaybackSeconds(10200, 1000), 11u);
    EXPECT_EQ(PlaybackSeconds(0, 1000), 1u);
    EXPECT_EQ(PlaybackSeconds(5000, 0), 1u);
    EXPECT_EQ(ClockText(3725), "01:02:05");
    EXPECT_EQ(ClockText(1000000), "99:46:40");
}

}  // namespace
}  // namespace audora
