// The VBI graph of CDSC: the slicer filter on the capture filter's VBI pin.
#include "tv/capture/dsc.h"

namespace zem::tv {

using namespace platform;
using namespace platform::media;

namespace {

// The last value the slicer handed to the callback (progress or length); kept for
// whoever wants to look, set on the streaming thread.
std::atomic<int32_t> g_slicerValue{0};

extern "C" void SlicerCallback(const uint8_t*, int32_t value) {
    g_slicerValue.store(value, std::memory_order_relaxed);
}

// The capture filter's VBI pin is its third pin; the slicer's input is its first.
constexpr int kVbiPinIndex = 2;

}  // namespace

// The graph was stopped for the connection: it runs again without the slicer, so the
// picture goes on (a paused graph stays paused).
uint8_t CDSC::SlicerFail(const char* text) {
    Message(text);
    ReleaseSlicer();
    if (!m_bGraphPaused) RunGraph();
    return 0xFF;
}

// Takes the slicer out of the graph (if it is in one) and drops every reference to it.
// Capture is ended first, so a guide collected so far is saved.
void CDSC::ReleaseSlicer() {
    if (m_pSlicerCtl) m_pSlicerCtl->EndCapture();
    m_pSlicerCtl.Reset();
    if (m_pSlicer && m_pSlicer->Graph() != nullptr) {
        for (int i = 0; i < m_pSlicer->GetPinCount(); ++i) {
            ComPtr<IPin> pin;
            ComPtr<IPin> peer;
            if (FAILED(m_pSlicer->GetPin(i, pin.ReleaseAndGetAddressOf())) ||
                FAILED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf()))) {
                continue;
            }
            peer->Disconnect();
            pin->Disconnect();
        }
        m_pSlicer->Graph()->RemoveFilter(m_pSlicer.Get());
    }
    m_pSlicer.Reset();
}

uint8_t CDSC::SlicerConnect(int kind) {
    if (kind == 0) {
        // Nothing connected: leave the graph alone (it may be a paused recording).
        if (!m_pSlicer) return 0;
        if (m_pSlicerCtl) m_pSlicerCtl->EndCapture();
        StopGraph();
        m_pSlicerCtl.Reset();
        ReleaseSlicer();
        RunGraph();
        return 0;
    }
    if (kind != 1 && kind != 2) return 0xFF;
    if (!m_pVCap || !m_pGraph) return 0xFF;
    StopGraph();
    // A second connect replaces the first slicer instead of losing track of it.
    ReleaseSlicer();

    if (FAILED(m_system.CreateInstance(slicer::CLSID_Kivline, IBaseFilter::kIid,
                                       m_pSlicer.ReleaseAndGetVoidAddress())) ||
        !m_pSlicer) {
        m_pSlicer.Reset();
        return SlicerFail("Fail to connect VBI!");
    }
    if (FAILED(m_pGraph->AddFilter(m_pSlicer.Get(), {}))) return SlicerFail("Add Slicer fail");

    ComPtr<IPin> vbiPin;
    ComPtr<IPin> slicerPin;
    if (FAILED(m_pVCap->GetPin(kVbiPinIndex, vbiPin.ReleaseAndGetAddressOf())) ||
        FAILED(m_pSlicer->GetPin(0, slicerPin.ReleaseAndGetAddressOf()))) {
        return SlicerFail("Query VBI Pin fail!");
    }

    ComPtr<slicer::IKivlineControl> first;
    if (FAILED(m_pSlicer->QueryInterface(slicer::IKivlineControl::kIid, first.ReleaseAndGetVoidAddress()))) {
        return SlicerFail("Query Slicer's Property fail");
    }
    first.Reset();
    if (FAILED(m_pSlicer->QueryInterface(slicer::IKivlineControl::kIidSecond,
                                         m_pSlicerCtl.ReleaseAndGetVoidAddress())) ||
        !m_pSlicerCtl) {
        m_pSlicerCtl.Reset();
        return SlicerFail("Query Slicer's Property fail");
    }
    m_pSlicerCtl->SetMode(kind == 1 ? slicer::kModeSlicedLines : slicer::kModeEpg);
    if (FAILED(m_pGraph->Connect(vbiPin.Get(), slicerPin.Get()))) {
        // Nothing was begun yet: no capture to end.
        m_pSlicerCtl.Reset();
        return SlicerFail("Connect VBI & Slicer fail");
    }
    m_pSlicerCtl->SetCallback(SlicerCallback);
    m_pSlicerCtl->BeginCapture();
    RunGraph();
    return 0;
}

void CDSC::SlicerClearVps() {
    if (m_pSlicerCtl) m_pSlicerCtl->ClearVps();
}

int CDSC::SlicerReadCode(uint8_t* country, uint8_t* network) {
    if (!m_pSlicerCtl || m_pSlicerCtl->IsVpsValid() == 0) return -1;
    const uint8_t countryByte = m_pSlicerCtl->GetVpsCountry();
    const uint8_t networkByte = m_pSlicerCtl->GetVpsNetwork();
    if (country != nullptr) *country = countryByte;
    if (network != nullptr) *network = networkByte;
    return 0;
}

}  // namespace zem::tv
