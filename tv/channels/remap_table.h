// The working table of the remap dialogs: which channel number takes the
// frequency of which channel, edited freely and stored only on OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zem {

class CTunerCtrl;

class CRemapTable {
public:
    struct Row {
        int channel = 0;
        std::string text;  // "%d", or "%d->%d" when another number takes this channel
    };

    // Copies the remap targets of the tuner's current source (0 = unchanged).
    explicit CRemapTable(CTunerCtrl& tuner);

    // Channels offered for remapping: in the list and not locked.
    std::vector<Row> ReMappingRows() const;
    // Numbers that may take a channel's frequency: every number not locked.
    std::vector<int> MappingToChoices() const;
    // Number m takes channel n's frequency; false for numbers outside 1..limit.
    bool Map(int m, int n);
    // Every number back to its own frequency.
    void Reset();
    // Stores every non-zero entry into its channel record with the periodic
    // lock check held off; the current channel's new target is then selected.
    void Apply();
    int Entry(int m) const { return m >= 0 && m < static_cast<int>(m_work.size()) ? m_work[m] : 0; }

private:
    CTunerCtrl& m_tuner;
    int m_nLimit;
    std::array<uint8_t, 151> m_work{};
};

}  // namespace zem
