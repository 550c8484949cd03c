/*
 * Tests CScreenPower against two fakes: an inhibitor that hands out cookies, and a backend whose
 * settings persist across CScreenPower objects, as a display server's would. Each test drives
 * SaveAndSwitchOff, Restore, destruction or the static RecoverFromMarker. It then checks the
 * backend's settings, the active cookies and whether the marker file in a temporary folder exists.
 * The marker holds the user's settings in the text form of FormatPowerMarker, so that a later run
 * can restore them after a crash.
 */
#include "platform/power/screen_power.h"

#include "common/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace platform {
namespace {

class FakeInhibitor : public IScreenSaverInhibitor {
public:
    // While unavailable it fails without touching the cookie; otherwise it hands out 7, 8, 9 and
    // so on.
    bool Inhibit(const std::string&, const std::string&, uint32_t& cookie) override {
        if (!available) return false;
        cookie = next++;
        active.insert(cookie);
        return true;
    }
    // Reports success only for a cookie that is still active, so a second release of the same
    // cookie fails.
    bool UnInhibit(uint32_t cookie) override { return active.erase(cookie) == 1; }

    bool available = true;
    uint32_t next = 7;
    std::set<uint32_t> active;
};

// Settings that outlive the process, like a display server's.
class FakeBackend : public IScreenPowerBackend {
public:
    bool Read(ScreenPowerSettings& s) override {
        if (!readable) return false;
        s = current;
        return true;
    }
    bool Write(const ScreenPowerSettings& s) override {
        // Counted before the writable check, so writes also counts failed attempts; tests use it
        // to prove that no write was tried.
        ++writes;
        if (!writable) return false;
        current = s;
        return true;
    }

    // Starts equal to kUser, the user's settings the tests expect to be restored.
    ScreenPowerSettings current{true, 600, true};
    bool readable = true;
    bool writable = true;
    int writes = 0;
};

const ScreenPowerSettings kUser{true, 600, true};
const ScreenPowerSettings kOff{false, 0, false};

class ScreenPowerTest : public ::testing::Test {
protected:
    zem::testing::TempDir dir;
    // The fixture never creates the run folder, so the marker exists only once the code under test
    // writes it.
    std::filesystem::path marker = dir / "run" / "screen_power.saved";
    FakeInhibitor inhibitor;
    FakeBackend backend;
};

TEST_F(ScreenPowerTest, SwitchesOffWhileRunningAndRestoresExactlyAtExit) {
    {
        CScreenPower power(&inhibitor, &backend, marker);
        EXPECT_TRUE(power.SaveAndSwitchOff());
        EXPECT_TRUE(power.Inhibited());
        EXPECT_EQ(inhibitor.active.size(), 1u);
        EXPECT_EQ(backend.current, kOff);
        EXPECT_EQ(power.Saved(), kUser);
        EXPECT_TRUE(std::filesystem::exists(marker));  // in case the program dies
        power.Restore();
        EXPECT_EQ(backend.current, kUser);
        EXPECT_TRUE(inhibitor.active.empty());
        EXPECT_FALSE(std::filesystem::exists(marker));
        const int writes = backend.writes;
        power.Restore();  // twice is harmless
        EXPECT_EQ(backend.writes, writes);
    }
    EXPECT_EQ(backend.current, kUser);
}

TEST_F(ScreenPowerTest, DestructionRestores) {
    {
        CScreenPower power(&inhibitor, &backend, marker);
        power.SaveAndSwitchOff();
    }
    EXPECT_EQ(backend.current, kUser);
    EXPECT_TRUE(inhibitor.active.empty());
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ScreenPowerTest, TheNextStartRestoresWhatACrashedRunLeftChanged) {
    {
        CScreenPower crashed(&inhibitor, &backend, marker);
        crashed.SaveAndSwitchOff();
        // The process dies here: the session service drops its inhibition by itself,
        // the persistent settings stay off and the marker stays.
        inhibitor.active.clear();
        // Copied aside because leaving the scope runs the destructor, which restores the backend
        // and deletes the marker; the copy and the reset to kOff below rebuild what a real crash
        // leaves behind.
        std::filesystem::copy_file(marker, dir / "kept");
    }
    std::filesystem::copy_file(dir / "kept", marker, std::filesystem::copy_options::overwrite_existing);
    backend.current = kOff;

    // A fresh object finds the old marker, and its SaveAndSwitchOff must keep the marker's values
    // rather than the off settings now in the backend.
    CScreenPower next(&inhibitor, &backend, marker);
    EXPECT_TRUE(next.SaveAndSwitchOff());
    EXPECT_EQ(next.Saved(), kUser);  // the user's values, not the crashed run's "off"
    next.Restore();
    EXPECT_EQ(backend.current, kUser);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ScreenPowerTest, RecoverFromMarker) {
    EXPECT_FALSE(CScreenPower::RecoverFromMarker(backend, marker));  // none there

    std::filesystem::create_directories(marker.parent_path());
    std::ofstream(marker) << FormatPowerMarker({true, 300, false});
    backend.current = kOff;
    backend.writable = false;  // cannot restore now: the marker stays for a later start
    // Restoring fails because the backend refuses the write, so false is returned.
    EXPECT_FALSE(CScreenPower::RecoverFromMarker(backend, marker));
    EXPECT_TRUE(std::filesystem::exists(marker));
    backend.writable = true;
    // The same marker succeeds once writes work, and it is deleted after its settings are
    // restored.
    EXPECT_TRUE(CScreenPower::RecoverFromMarker(backend, marker));
    EXPECT_EQ(backend.current, (ScreenPowerSettings{true, 300, false}));
    EXPECT_FALSE(std::filesystem::exists(marker));

    std::ofstream(marker) << "garbage";  // unreadable: dropped, nothing written
    const int writes = backend.writes;
    EXPECT_FALSE(CScreenPower::RecoverFromMarker(backend, marker));
    EXPECT_EQ(backend.writes, writes);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ScreenPowerTest, LinksPlantedAtTheMarkerAreNotFollowed) {
    std::filesystem::create_directories(marker.parent_path());
    const std::filesystem::path victim = dir / "victim";
    std::ofstream(victim) << FormatPowerMarker({true, 300, false});
    // Read through a link: nothing is restored from the file it points to.
    std::filesystem::create_symlink(victim, marker);
    backend.current = kOff;
    // The link's target holds a valid marker, yet nothing is written to the backend.
    EXPECT_FALSE(CScreenPower::RecoverFromMarker(backend, marker));
    EXPECT_EQ(backend.current, kOff);
    std::filesystem::remove(marker);
    // Written through a link at the temporary name: refused, the screen is left as it is.
    std::filesystem::create_symlink(victim, marker.string() + ".tmp");
    backend.current = kUser;
    CScreenPower power(&inhibitor, &backend, marker);
    // With a symlink at the temporary name the marker cannot be written, so switching off is
    // abandoned: the backend stays at kUser and nothing counts as saved.
    power.SaveAndSwitchOff();
    EXPECT_EQ(backend.current, kUser);
    EXPECT_FALSE(power.Saved().has_value());
    std::ifstream in(victim);
    // The linked file still holds exactly the text written at the start.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), FormatPowerMarker({true, 300, false}));
}

TEST_F(ScreenPowerTest, MarkerFormatRoundTripsAndRejectsBadText) {
    // Includes a time-out of 86400, which must still parse, unlike 99999999 below.
    for (const ScreenPowerSettings& s : {kUser, kOff, ScreenPowerSettings{false, 86400, true}})
        EXPECT_EQ(ParsePowerMarker(FormatPowerMarker(s)), s);
    const char* bad[] = {
        "",
        "monitorPowerOff=1\npowerOffTimeout=600\n",                                       // missing key
        "monitorPowerOff=2\npowerOffTimeout=600\nscreenBlanking=1\n",                     // flag out of range
        "monitorPowerOff=1\npowerOffTimeout=-5\nscreenBlanking=1\n",                      // negative time-out
        "monitorPowerOff=1\npowerOffTimeout=99999999\nscreenBlanking=1\n",                // absurd time-out
        "monitorPowerOff=1\npowerOffTimeout=6x0\nscreenBlanking=1\n",                     // not a number
        "monitorPowerOff=1\nmonitorPowerOff=0\npowerOffTimeout=600\nscreenBlanking=1\n",  // repeated key
        "monitorPowerOff=1\npowerOffTimeout=600\nscreenBlanking=1\nextra=1\n",            // unknown key
        "monitorPowerOff\n",
    };
    // Each bad text must give an empty optional, not partial settings.
    for (const char* text : bad) EXPECT_FALSE(ParsePowerMarker(text).has_value()) << text;
}

TEST_F(ScreenPowerTest, WorksWithEitherMechanismAlone) {
    {
        // With no backend, switching off rests on the inhibitor alone and still succeeds.
        CScreenPower onlyInhibitor(&inhibitor, nullptr, marker);
        EXPECT_TRUE(onlyInhibitor.SaveAndSwitchOff());
        EXPECT_EQ(inhibitor.active.size(), 1u);
    }
    EXPECT_TRUE(inhibitor.active.empty());

    inhibitor.available = false;  // no screen saver service on this desktop
    {
        // The inhibitor refuses, so the backend is switched off instead and restored at
        // destruction.
        CScreenPower fallBack(&inhibitor, &backend, marker);
        EXPECT_TRUE(fallBack.SaveAndSwitchOff());
        EXPECT_FALSE(fallBack.Inhibited());
        EXPECT_EQ(backend.current, kOff);
    }
    EXPECT_EQ(backend.current, kUser);

    CScreenPower nothing(nullptr, nullptr, marker);
    // With neither mechanism there is nothing to switch off, so the call returns false.
    EXPECT_FALSE(nothing.SaveAndSwitchOff());
}

TEST_F(ScreenPowerTest, NothingIsChangedWhenNothingCanBeSaved) {
    backend.readable = false;
    {
        CScreenPower power(nullptr, &backend, marker);
        EXPECT_FALSE(power.SaveAndSwitchOff());
    }
    EXPECT_EQ(backend.writes, 0);
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Already off: nothing to change, nothing to restore, no marker.
    backend.readable = true;
    backend.current = kOff;
    {
        CScreenPower power(nullptr, &backend, marker);
        // Settings already at kOff need no write, so nothing is saved and no marker is made.
        power.SaveAndSwitchOff();
    }
    EXPECT_EQ(backend.writes, 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ScreenPowerTest, AFailedSwitchOffLeavesNoMarker) {
    backend.writable = false;
    CScreenPower power(nullptr, &backend, marker);
    // The write to the backend fails, so SaveAndSwitchOff reports failure and keeps nothing saved.
    EXPECT_FALSE(power.SaveAndSwitchOff());
    EXPECT_FALSE(power.Saved().has_value());
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace platform
