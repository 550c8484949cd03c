/*
 * CRemapTable copies the tuner's remap targets for numbers 1..limit of the current source into
 * m_work. The dialogs edit that copy through Map and Reset, and Apply writes it back to the tuner.
 * ReMappingRows and MappingToChoices read list membership and lock state from the tuner on each
 * call, so they follow changes made after construction.
 */
#include "tv/channels/remap_table.h"

#include <cstdio>

#include "tv/channels/tuner_ctrl.h"

namespace zem {

// m_nLimit is set from the source before the loop reads it. Entry 0 is never filled and stays 0.
CRemapTable::CRemapTable(CTunerCtrl& tuner) : m_tuner(tuner), m_nLimit(SourceLimit(tuner.Source())) {
    for (int n = 1; n <= m_nLimit; ++n) m_work[n] = static_cast<uint8_t>(m_tuner.RemapTarget(n));
}

std::vector<CRemapTable::Row> CRemapTable::ReMappingRows() const {
    std::vector<Row> rows;
    for (int n = 1; n <= m_nLimit; ++n) {
        if (!m_tuner.IsInList(n) || m_tuner.Lock(n).locked != 0) continue;
        int from = 0;
        // Finds the lowest other number whose target is n. For example, after Map(5, 12) the row
        // for 12 reads "12->5". Only that first match is shown.
        for (int m = 1; m <= m_nLimit && from == 0; ++m) {
            if (m != n && m_work[m] == n) from = m;
        }
        char text[32];
        if (from != 0)
            std::snprintf(text, sizeof text, "%d->%d", n, from);
        else
            std::snprintf(text, sizeof text, "%d", n);
        rows.push_back({n, text});
    }
    return rows;
}

std::vector<int> CRemapTable::MappingToChoices() const {
    std::vector<int> choices;
    for (int m = 1; m <= m_nLimit; ++m) {
        if (m_tuner.Lock(m).locked == 0) choices.push_back(m);
    }
    return choices;
}

bool CRemapTable::Map(int m, int n) {
    if (m < 1 || m > m_nLimit || n < 1 || n > m_nLimit) return false;
    m_work[m] = static_cast<uint8_t>(n);
    return true;
}

void CRemapTable::Reset() {
    for (int n = 1; n <= m_nLimit; ++n) m_work[n] = static_cast<uint8_t>(n);
}

void CRemapTable::Apply() {
    // The lock check is saved and switched off while the records are written and the channel is
    // reselected. It is then restored to its saved value, not forced on.
    const bool check = m_tuner.LockCheck();
    m_tuner.SetLockCheck(false);
    const int current = m_tuner.CurrentChannel();
    int select = 0;
    for (int m = 1; m <= m_nLimit; ++m) {
        // Numbers or targets the table does not hold are left alone.
        if (m_work[m] != 0 && m_tuner.SetRemapTarget(m, m_work[m]) && m == current) select = m_work[m];
    }
    if (select != 0) m_tuner.SelectChannel(select);
    m_tuner.SetLockCheck(check);
}

}  // namespace zem
