// vbi-gen: writes the virtual card's raw VBI fields for a station to a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tools/common/regular_file.h"
#include "tools/vbi-gen/vbi_gen_options.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/vbi/model_station.h"
#include "vcard/vbi/vbi_generator.h"

namespace {

using namespace zem;

// Local wall-clock time, turned from tm's years since 1900 and zero-based month into the calendar
// year and a month from 1 to 12.
vcard::VbiDateTime Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The named station, looked for in the active country first; the active country's
// first station when no name is given.
const vcard::CTVStation* FindStation(const vcard::CBroadcastModel& model, const std::string& name) {
    // The active country is searched first, then every country in model order, so a name in the
    // active country wins over the same name elsewhere. With an empty name, the first station of
    // the first searched country that has stations is returned; nullptr means no match.
    const vcard::CCountry* active = model.FindCountry(vcard::ActiveCountryName());
    std::vector<const vcard::CCountry*> order;
    if (active) order.push_back(active);
    for (const auto& c : model.Countries()) order.push_back(&c);
    for (const auto* c : order)
        for (const auto& s : c->m_tv)
            if (name.empty() || s.m_name == name) return &s;
    return nullptr;
}

// Loops over partial writes, retries on EINTR and treats a zero-byte write as failure, so true
// means all size bytes were written.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int Run(const tools::VbiGenOptions& o) {
    if (const std::string refused = tools::RefuseNonRegularOutput(o.m_output); !refused.empty()) {
        std::fprintf(stderr, "vbi-gen: cannot write %s\n", refused.c_str());
        return 1;
    }
    const vcard::VbiDateTime start = o.m_time.value_or(Now());
    vcard::VbiStation station;
    if (o.m_name) {
        station.m_name = *o.m_name;
        station.m_vpsCountry = o.m_country;
        station.m_vpsNetwork = o.m_network;
        // The CNI puts the country's low four bits above the network byte: country 0x1D and
        // network 0xC1 give 0xDC1.
        station.m_cni = static_cast<uint16_t>((o.m_country & 0xF) << 8 | o.m_network);
    } else {
        const auto model = vcard::CBroadcastModel::Load();
        const vcard::CTVStation* s = FindStation(model, o.m_stationName);
        if (!s) {
            std::fprintf(stderr, "vbi-gen: no station \"%s\" in the broadcast model\n",
                         o.m_stationName.c_str());
            return 1;
        }
        // Otherwise the station comes from the broadcast model. An unknown name has already ended
        // with exit 1, before any file is made.
        station = vcard::StationFromModel(*s, start);
    }
    vcard::CVbiGenerator gen;
    std::string error;
    if (!gen.Configure(station, start, o.m_signal, &error)) {
        std::fprintf(stderr, "vbi-gen: %s\n", error.c_str());
        return 1;
    }
    const std::string& target = o.m_output;
    // A fresh temporary name (O_EXCL): nothing planted beside the output is opened.
    std::string temp = target + ".XXXXXX";
    // mkstemp fills in the XXXXXX and opens the file. On failure nothing exists yet, so there is
    // nothing to remove.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        std::fprintf(stderr, "vbi-gen: cannot create a file beside %s: %s\n", target.c_str(), std::strerror(errno));
        return 1;
    }
    std::vector<uint8_t> field(gen.FieldBytes());
    bool ok = true;
    // Each field is rendered by its index n into the same buffer and written at once. The first
    // failed write stops the loop.
    for (uint64_t n = 0; ok && n < o.m_fields; ++n) {
        gen.RenderField(n, field.data(), field.size());
        ok = WriteAll(fd, field.data(), field.size());
    }
    // fchmod and close run even after a failed write, because ok is tested only after each call.
    // mkstemp creates the file readable by its owner alone, hence the explicit mode.
    ok = fchmod(fd, 0644) == 0 && ok;
    ok = close(fd) == 0 && ok;
    // Only a complete file is renamed over the target, so the target is either left as it was or
    // fully replaced. On failure the temporary file is removed.
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "vbi-gen: cannot write %s: %s\n", target.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return 1;
    }
    std::printf("%llu fields of %zu bytes for \"%s\" written to %s\n",
                static_cast<unsigned long long>(o.m_fields), gen.FieldBytes(), station.m_name.c_str(),
                target.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = tools::ParseVbiGenArgs(std::vector<std::string>(argv + 1, argv + argc), &error);
    // Bad arguments print the reason and the usage text and exit 2; --help prints the usage and
    // exits 0.
    if (!options) {
        std::fprintf(stderr, "vbi-gen: %s\n%s", error.c_str(), tools::kVbiGenUsage);
        return 2;
    }
    if (options->m_help) {
        std::fputs(tools::kVbiGenUsage, stdout);
        return 0;
    }
    return Run(*options);
}
