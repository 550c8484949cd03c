// Collection of the Nextview programme guide carried on teletext page DF: assembles
// the page-format-clear data blocks, decodes application-information blocks (the
// network codes) and programme-information blocks (the programmes) into the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "slicer/core/epg_table.h"
#include "slicer/core/slicer_types.h"

namespace slicer {

class CEpgCollector {
public:
    static constexpr std::size_t kBlockBufferSize = 2048;
    static constexpr std::size_t kServiceNameSize = 32;

    // Clears the per-session state (network codes, block in progress, service name,
    // received networks and the flags). The collecting flag and the table are kept.
    void BeginSession();

    // Processes the 18 slots in order; after each packet of the guide page calls
    // back with (null, progress 0-100). `today` is the local calendar date.
    void CollectEpg(const SlicedLines& lines, const CivilDate& today, DecodeCallback callback, void* context);

    // Before a save: built-in network codes unless an application-information block
    // supplied them this session, then records ordered by block number.
    void PrepareSave();

    // Decodes one assembled block (exposed for tests and the fuzzer).
    void ProcessBlock(const std::uint8_t* block, std::size_t size, const CivilDate& today);

    bool IsEpgPageSeen() const { return m_pageSeen; }
    bool IsAiReceived() const { return m_aiReceived; }
    int Progress() const;
    const std::array<std::uint8_t, kServiceNameSize>& ServiceName() const { return m_serviceName; }
    const std::array<std::uint16_t, 256>& CniTable() const { return m_cniTable; }
    const std::array<std::uint8_t, CEpgTable::kNetworks>& ReceivedNetworks() const {
        return m_receivedNetworks;
    }
    CEpgTable& Table() { return m_table; }
    const CEpgTable& Table() const { return m_table; }

private:
    void DataPacket(const std::uint8_t* packet, const CivilDate& today);
    void Append(const std::uint8_t* bytes, std::size_t count);
    void ApplicationInformation(const std::uint8_t* block, std::size_t size);
    void ProgrammeInformation(const std::uint8_t* block, std::size_t size, int header,
                              const CivilDate& today);

    bool m_collecting = false;
    bool m_pageSeen = false;
    bool m_aiReceived = false;
    bool m_overflow = false;  // the block in progress outgrew the buffer and is dropped
    std::size_t m_fill = 0;
    std::array<std::uint8_t, kBlockBufferSize> m_block{};
    std::array<std::uint16_t, 256> m_cniTable{};
    std::array<std::uint8_t, kServiceNameSize> m_serviceName{};
    std::array<std::uint8_t, CEpgTable::kNetworks> m_receivedNetworks{};
    CEpgTable m_table;
};

}  // namespace slicer
