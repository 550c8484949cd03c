// The owner of every capture graph of the TV program: finds the card's capture devices,
// builds, runs, stops and tears down the preview graph, and offers the device controls
// (crossbar routing, TV standard, colour controls, still-picture grab). While a channel
// scan or the guide acquisition needs it, the card's VBI pin feeds the slicer filter,
// loaded by class identifier, from which the station's VPS code is read.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/media/filters/maker_interfaces.h"
#include "platform/media/graph.h"
#include "platform/ui/message_box.h"
#include "slicer/filter/kivline_control.h"

#include <atomic>
#include <cstdint>

namespace zem::tv {

enum GraphState : int {
    kNoGraph = 0,
    kPreviewRunning = 1,
    kRecordRunning = 2,
    kRecordPaused = 3,
    kIRecordBuilt = 4,
    kTimeShiftBuilt = 5,
    kCaptionRunning = 6,
};

struct VideoRect {
    long left = 0;
    long top = 0;
    long width = 320;
    long height = 240;
};

class CDSC {
public:
    // Message texts of the numbered string resources.
    static constexpr const char* kMsgDriver = "Please make sure your driver is installed properly!";
    static constexpr const char* kMsgTrueColor =
        "To run program properly, please set screen resolution to 32bit true color!";
    static constexpr const char* kMsgColorControl = "Can not create color control interface.";
    static constexpr const char* kMsgFilesLost = "ERROR: Some files are lost. Please re-install application!";
    static constexpr const char* kMsgNoOverlay =
        "Your VGA card does not support overlay display mode. To improve picture quality, reduce the display "
        "settings.";

    CDSC(platform::media::CMediaSystem& system, platform::IMessageBox& messages);
    ~CDSC();
    CDSC(const CDSC&) = delete;
    CDSC& operator=(const CDSC&) = delete;

    bool CreateVideoCapture(platform::ComPtr<platform::media::IBaseFilter>& filter);
    bool CreateAudioCapture();
    bool CreatePreviewGraph(int colorFormat);
    bool PreviewInitial(int width, int height, int colorFormat);
    bool StartPreview(int width, int height, int colorFormat);
    bool RunPreview();
    bool StopGraph(bool whenReady = false);
    bool PauseGraph();
    bool RunGraph();
    void ReleaseVideoWindow();
    void ReleasePreviewGraph();

    platform::NativeWindow* AttachOwner(platform::NativeWindow* window);
    void SetVideoRect(long left, long top, long width, long height);
    void ShowVideo(bool visible);

    bool SetTVFormat(int index);
    int GetTVFormat();  // 0 when unknown
    // 0 TV, 1 composite, 2 S-Video. False for any other source and for an input the
    // card's crossbar lacks; without a crossbar nothing is routed and the result is true.
    bool RouteVideoInput(int source);
    bool RouteAudioInput(int kind);
    bool SetColorControl(int property, long value);
    long GetColorControl(int property);

    // Copies the current picture as 24-bit bottom-up rows of width x height into buffer
    // (length bytes). False when the buffer is too small or no picture arrived in time;
    // the buffer is never written after the call returns.
    bool GrabFrame(uint8_t* buffer, size_t length, int width, int height);

    // The slicer on the VBI pin: kind 1 connects it for station codes, kind 2 for the
    // programme guide, kind 0 disconnects it. 0 when done, 0xFF on failure (the failing
    // step's text is shown; nothing of the slicer is left in the graph and the preview
    // runs on).
    uint8_t SlicerConnect(int kind);
    void SlicerClearVps();
    // The VPS country and network bytes; 0, or -1 when no code is available.
    int SlicerReadCode(uint8_t* country, uint8_t* network);
    bool SlicerConnected() const { return static_cast<bool>(m_pSlicerCtl); }

    static platform::ComPtr<platform::media::IPin> FindPinByName(platform::media::IBaseFilter* filter,
                                                                 std::string_view name);

    int State() const { return m_nState; }
    bool Overlay() const { return m_bOverlay != 0; }
    const VideoRect& VideoPosition() const { return m_rcVideo; }
    platform::media::IGraphBuilder* Graph() const { return m_pGraph.Get(); }
    platform::media::IBaseFilter* VideoCapture() const { return m_pVCap.Get(); }
    bool HasCrossbar() const { return static_cast<bool>(m_pCrossbar); }
    // How long GrabFrame waits for a picture.
    void SetGrabTimeoutMs(int ms) { m_grabTimeoutMs = ms; }

private:
    bool FindIAMCrossbar();
    // Plays the card's sound through the preview graph: its audio capture into the
    // audio renderer. Without audio capture, or when that part cannot be built, the
    // preview runs silent.
    void RenderCardSound();
    void Diagnostic(const char* text);
    void Message(const char* text);
    void RemoveDownstream(platform::media::IBaseFilter* filter);
    uint8_t SlicerFail(const char* text);
    void ReleaseSlicer();

    platform::media::CMediaSystem& m_system;
    platform::IMessageBox& m_messages;

    platform::NativeWindow* m_hParent = nullptr;
    VideoRect m_rcVideo;
    platform::ComPtr<platform::media::IBaseFilter> m_pVCap;
    platform::ComPtr<platform::media::IBaseFilter> m_pACap;
    platform::ComPtr<platform::media::IBaseFilter> m_pPauseFilter;
    platform::ComPtr<platform::media::IBaseFilter> m_pRenderer;
    platform::ComPtr<platform::media::IGraphBuilder> m_pGraph;
    platform::ComPtr<platform::media::ICaptureGraphBuilder2> m_pBuilder;
    platform::ComPtr<platform::media::IVideoWindow> m_pVW;
    platform::ComPtr<platform::media::IMediaEventEx> m_pMediaEvent;
    platform::ComPtr<platform::media::IAMCrossbar> m_pCrossbar;
    platform::ComPtr<platform::media::IBaseFilter> m_pSlicer;
    platform::ComPtr<slicer::IKivlineControl> m_pSlicerCtl;
    int m_nState = kNoGraph;
    int m_bOverlay = 1;
    bool m_bGraphPaused = false;
    int m_grabTimeoutMs = 2000;
};

}  // namespace zem::tv
