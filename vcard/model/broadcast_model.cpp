/*
 * Implements the model's lookups and loading. It finds a station's programme at a minute of the
 * day, builds the built-in model once on first use, and loads the settings directory's model file.
 * When that file is missing or fails to parse, it falls back to a copy of the built-in model.
 */
#include "vcard/model/broadcast_model.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "vcard/model/builtin_model.h"
#include "vcard/model/model_parser.h"
#include "vcard/model/suite_settings.h"

namespace zem::vcard {

const CProgramme* CTVStation::ProgrammeAt(int minuteOfDay) const {
    for (const CProgramme& p : m_schedule) {
        // A stop at or before the start wraps past midnight: a programme from 1380 to 60 covers
        // minutes 1400 and 30. Equal start and stop times cover the whole day. The first matching
        // programme in schedule order wins.
        const bool wraps = p.m_stopMinute <= p.m_startMinute;
        const bool inside = wraps ? (minuteOfDay >= p.m_startMinute || minuteOfDay < p.m_stopMinute)
                                  : (minuteOfDay >= p.m_startMinute && minuteOfDay < p.m_stopMinute);
        if (inside) return &p;
    }
    return nullptr;
}

const CBroadcastModel& CBroadcastModel::BuiltIn() {
    static const CBroadcastModel model = [] {
        CBroadcastModel m;
        m.m_countries = BuiltInCountries();
        return m;
    }();
    return model;
}

std::optional<CBroadcastModel> CBroadcastModel::Parse(std::string_view text, std::string* error) {
    std::vector<CCountry> countries;
    if (!ParseModelText(text, countries, error)) return std::nullopt;
    CBroadcastModel model;
    model.m_countries = std::move(countries);
    return model;
}

CBroadcastModel CBroadcastModel::Load(std::string* message) {
    const std::string path = SettingsDirectory() + "/" + kFileName;
    std::ifstream in(path, std::ios::binary);
    // A missing file is not reported, and *message is left untouched.
    if (!in) return BuiltIn();
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto model = Parse(text.str(), &error)) return std::move(*model);
    if (message != nullptr) *message = path + ": " + error + "; using the built-in model";
    return BuiltIn();
}

const CCountry* CBroadcastModel::FindCountry(std::string_view name) const {
    for (const CCountry& country : m_countries)
        if (country.m_name == name) return &country;
    return nullptr;
}

std::string ActiveCountryName() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("ZEMTUVO_VCARD_COUNTRY"); env != nullptr && *env != '\0') return env;
    return SettingsCountryName();
}

}  // namespace zem::vcard
