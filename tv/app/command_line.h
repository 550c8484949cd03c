// The start modes the tray launcher and the scheduler ask for on the TV program's
// command line. Switches are matched on their first characters, case-sensitively.
#pragma once

#include <string>
#include <string_view>

namespace zem::tv {

enum class EStartMode {
    Tv,        // nothing or anything else: normal TV viewing
    Record,    // "/R": scheduled MPEG recording in VCR mode
    Fm,        // "/FM": FM radio on [Scheduler] FMStation
    FmRecord,  // "/FM /R": FM radio, then an FM recording through the sound recorder
    Vcr,       // "/VCR": VCR mode
};

EStartMode ParseCommandLine(std::string_view line);

// The arguments after the program name joined by blanks, as one command line.
std::string JoinArguments(int argc, char** argv);

// The FM start's [Scheduler] keys, with the defaults for missing keys.
struct FmStartKeys {
    int station = -1;
    int recordSeconds = 0;
    int quality = 1;
};
FmStartKeys ReadFmStartKeys();

}  // namespace zem::tv
