#include "tv/app/command_line.h"

#include "common/settings/settings.h"

namespace zem::tv {

EStartMode ParseCommandLine(std::string_view line) {
    if (line.starts_with("/FM")) {
        // The recording form has "/" as its fifth and "R" as its sixth character; a
        // shorter line is plain FM and is never read past its end.
        if (line.size() >= 6 && line[4] == '/' && line[5] == 'R') return EStartMode::FmRecord;
        return EStartMode::Fm;
    }
    if (line.starts_with("/VCR")) return EStartMode::Vcr;
    if (line.starts_with("/R")) return EStartMode::Record;
    return EStartMode::Tv;
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

FmStartKeys ReadFmStartKeys() {
    FmStartKeys keys;
    keys.station = ReadInt("Scheduler", "FMStation", -1);
    keys.recordSeconds = ReadInt("Scheduler", "FMRecTime", 0);
    keys.quality = ReadInt("Scheduler", "FMRecQuality", 1);
    return keys;
}

}  // namespace zem::tv
