// Command lines of any content for the TV program, the sound recorder and the tools:
// the first byte picks the program, the rest is its arguments separated by NUL bytes.
// Each parser accepts or refuses with a reason, never faults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "soundrec/app/command_line.h"
#include "tools/vbi-gen/vbi_gen_options.h"
#include "tools/zemtuvo-setup/setup.h"
#include "tv/app/command_line.h"
#include "vcard/state/remote_keys.h"

namespace {

std::vector<std::string> SplitArguments(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<std::string> args = SplitArguments(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            std::vector<char*> argv{const_cast<char*>("Zemtuvo")};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            zem::tv::ParseCommandLine(zem::tv::JoinArguments(static_cast<int>(argv.size() - 1), argv.data()));
            break;
        }
        case 1: {
            const audora::AudoraOptions options = audora::ParseCommandLine(args);
            if (options.m_recordSeconds < 0 || options.m_quality < 0) std::abort();
            break;
        }
        case 2: {
            std::string error;
            if (!zem::tools::ParseVbiGenArgs(args, &error) && error.empty()) std::abort();
            break;
        }
        case 3: {
            zem::setup::Options options;
            zem::setup::ParseArguments(args, options);
            break;
        }
        case 4:  // velt-remote's key names and codes
            for (const std::string& a : args) {
                const auto code = zem::vcard::RemoteKeyCode(a);
                if (code && *code == 0) std::abort();
            }
            break;
    }
    return 0;
}
