/*
 * Drives the virtual card through a real filter graph and checks what comes out. Rig registers an
 * unpaced card, binds its first device of a category, and adds it to a graph beside CSink, which
 * copies every sample it receives. Each test connects one pin, runs, waits for samples and stops.
 * It then slices VBI fields for VPS, reads pixels back with Luma, or measures audio pitch with
 * PitchHz. Separate tests cover picture text, colour controls that outlive a filter, and the
 * capture counts.
 */
#include "vcard/capture/virtual_capture.h"

#include "platform/media/base/base_filter.h"
#include "platform/media/graph.h"
#include "slicer/core/vbi_slicer.h"
#include "vcard/capture/picture_text.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/sound/station_sound.h"
#include "vcard/vbi/model_station.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zem::vcard {
namespace {

using namespace platform;
using namespace platform::media;

const CLSID kSinkClsid{0x5A4E7CF0, 0x1C2D, 0x4E3F, {0x80, 0x11, 0x53, 0x49, 0x4E, 0x4B, 0, 1}};

// A sink that accepts any type and keeps copies of what arrives.
class CSink final : public CBaseFilter {
public:
    CSink() : CBaseFilter(kSinkClsid) { AddPin<CInput>("In"); }

    // Waits until count samples arrived (or a second passed); returns a copy of them.
    std::vector<std::vector<uint8_t>> Wait(size_t count) {
        std::unique_lock lock(m_lock);
        // The predicate rechecks the count after every wake. On timeout the samples received so
        // far are returned, so callers assert the size themselves.
        m_arrived.wait_for(lock, std::chrono::seconds(5), [&] { return m_samples.size() >= count; });
        return m_samples;
    }

private:
    class CInput final : public CBaseInputPin {
    public:
        using CBaseInputPin::CBaseInputPin;
        HRESULT Receive(IMediaSample* sample) override {
            // The pin's owner is the CSink whose constructor added it.
            auto& sink = static_cast<CSink&>(*Owner());
            std::lock_guard lock(sink.m_lock);
            // An unpaced source delivers as fast as it can, so copies stop at 400 to bound memory;
            // waiters are still notified.
            if (sink.m_samples.size() < 400) {
                sink.m_samples.emplace_back(sample->GetPointer(),
                                            sample->GetPointer() + sample->GetActualDataLength());
            }
            sink.m_arrived.notify_all();
            return S_OK;
        }

    protected:
        HRESULT CheckMediaType(const MediaType&) override { return S_OK; }
    };

    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::vector<uint8_t>> m_samples;
};

// A station of the built-in model that carries VPS codes.
const CTVStation& VpsStation() {
    for (const CCountry& country : CBroadcastModel::BuiltIn().Countries()) {
        for (const CTVStation& station : country.m_tv) {
            // Stations whose network code is 0 or 0xFF are passed over.
            if (station.m_vpsNetwork != 0 && station.m_vpsNetwork != 0xFF) return station;
        }
    }
    ADD_FAILURE() << "no station with a VPS code in the built-in model";
    // After the failure is recorded, callers still get a valid reference to an empty station.
    static const CTVStation none;
    return none;
}

// One capture device of a virtual card in a graph, with a sink on one of its pins.
struct Rig {
    CMediaSystem system;
    std::shared_ptr<CVirtualSignal> signal;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> sinkFilter;
    CSink* sink = nullptr;

    Rig(DeviceCategory category, TunedSignal tuned) {
        VirtualCardOptions options;
        // Unpaced, the streaming loop never waits, so samples arrive as fast as they can be made
        // and the tests finish quickly.
        options.paced = false;
        // Every query of the tuned signal returns the same captured value.
        signal = RegisterVirtualCard(system, options, [tuned] { return tuned; });
        std::vector<DeviceInfo> devices;
        EXPECT_EQ(system.EnumerateDevices(category, &devices), S_OK);
        // at(0) throws if the category has no device.
        EXPECT_EQ(system.BindDevice(devices.at(0), source.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(CreateFilterGraph(system, graph.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(graph->AddFilter(source.Get(), "Source"), S_OK);
        sink = new CSink();
        sinkFilter = ComPtr<IBaseFilter>(sink);
        EXPECT_EQ(graph->AddFilter(sinkFilter.Get(), "Sink"), S_OK);
    }
    HRESULT ConnectPin(std::string_view name) {
        ComPtr<IPin> out;
        ComPtr<IPin> in;
        source->FindPin(name, out.ReleaseAndGetAddressOf());
        // The sink has exactly one pin, its input at index 0.
        sinkFilter->GetPin(0, in.ReleaseAndGetAddressOf());
        return graph->Connect(out.Get(), in.Get());
    }
    ComPtr<IMediaControl> Control() {
        ComPtr<IMediaControl> control;
        graph.As(control);
        return control;
    }
};

TEST(VirtualCaptureVbi, EachLayoutCarriesTheTunedStationsVps) {
    const CTVStation& station = VpsStation();
    const uint8_t expectedCountry = StationFromModel(station, VbiDateTime{}).m_vpsCountry;
    struct Case {
        uint32_t samplesPerLine;
        size_t fieldBytes;
    };
    // Two VBI layouts. The line count is derived from the field size, for example 16 * 1440 / 1440
    // = 16 lines.
    for (const Case c : {Case{1440, 16 * 1440}, Case{2000, 18 * 2000}}) {
        SCOPED_TRACE(c.samplesPerLine);
        Rig rig(DeviceCategory::VideoInput, TunedSignal{true, station.m_name, &station});
        ComPtr<IPin> vbi;
        ASSERT_EQ(rig.source->GetPin(2, vbi.ReleaseAndGetAddressOf()), S_OK);
        ComPtr<IAMStreamConfig> config;
        ASSERT_EQ(vbi.As(config), S_OK);
        MediaType type;
        ASSERT_EQ(config->GetFormat(&type), S_OK);
        type.vbi.samplesPerLine = c.samplesPerLine;
        type.vbi.lineCount = static_cast<uint32_t>(c.fieldBytes / c.samplesPerLine);
        ASSERT_EQ(config->SetFormat(type), S_OK);
        ASSERT_EQ(rig.ConnectPin("VBI"), S_OK);
        // Once connected, SetFormat is refused, so the layout set before connecting is what
        // arrives.
        EXPECT_EQ(config->SetFormat(type), VFW_E_ALREADY_CONNECTED);  // the layout is fixed while connected

        ASSERT_EQ(rig.Control()->Run(), S_OK);
        const auto fields = rig.sink->Wait(8);
        rig.Control()->Stop();
        ASSERT_GE(fields.size(), 8u);
        slicer::CVbiSlicer slicer;
        for (const auto& field : fields) {
            // Each field must be exactly lines times samples per line for the chosen layout.
            ASSERT_EQ(field.size(), c.fieldBytes);
            slicer.SliceField(field.data(), field.size());
        }
        EXPECT_EQ(slicer.Vps().valid, 1u);
        EXPECT_EQ(slicer.Vps().network, station.m_vpsNetwork);
        EXPECT_EQ(slicer.Vps().countryByte, expectedCountry);
    }
}

TEST(VirtualCaptureVbi, OffChannelAndExternalInputsCarryNoData) {
    const CTVStation& station = VpsStation();
    struct Case {
        const char* what;
        TunedSignal tuned;
        long videoInput;
        bool blankOnly;
    };
    // The cases use video input 1 for the tuner, 2 for composite and 0 for S-Video.
    const Case cases[] = {
        {"off-channel", TunedSignal{}, 1, false},
        {"weak signal without a station", TunedSignal{true, "Somewhere", nullptr}, 1, false},
        {"composite input", TunedSignal{true, station.m_name, &station}, 2, true},
        {"S-Video input", TunedSignal{true, station.m_name, &station}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(DeviceCategory::VideoInput, c.tuned);
        rig.signal->RouteVideo(c.videoInput);
        ASSERT_EQ(rig.ConnectPin("VBI"), S_OK);
        ASSERT_EQ(rig.Control()->Run(), S_OK);
        const auto fields = rig.sink->Wait(6);
        rig.Control()->Stop();
        ASSERT_GE(fields.size(), 6u);
        slicer::CVbiSlicer slicer;
        for (const auto& field : fields) {
            slicer.SliceField(field.data(), field.size());
            if (c.blankOnly) {
                // External inputs give a blank field with every byte at 16.
                EXPECT_EQ(field, std::vector<uint8_t>(field.size(), 16));
            }
        }
        EXPECT_EQ(slicer.Vps().valid, 0u);
    }
}

// Reads the luminance (or green) of a pixel back from a picture in any of the formats.
int Luma(const MediaType& type, const std::vector<uint8_t>& picture, int x, int y) {
    const int width = type.video.bmiHeader.width;
    const int height = type.video.bmiHeader.height;
    // All test heights here are positive, so the RGB rows read below are bottom-up.
    const size_t stride = VideoFrameBytes(type.subtype, width, height) / static_cast<size_t>(height);
    if (type.subtype == MEDIASUBTYPE_YUY2)
        return picture[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 2];
    if (type.subtype == MEDIASUBTYPE_YV12) return picture[static_cast<size_t>(y * width + x)];
    const size_t row = static_cast<size_t>(height - 1 - y) * stride;  // bottom-up
    // RGB24 is blue, green, red, so green is at offset 1.
    if (type.subtype == MEDIASUBTYPE_RGB24) return picture[row + static_cast<size_t>(x) * 3 + 1];
    const int p = picture[row + static_cast<size_t>(x) * 2] | picture[row + static_cast<size_t>(x) * 2 + 1]
                                                                  << 8;
    // Green's 5 bits are scaled back to 0 to 248; white 0x7FFF reads 248.
    return (p >> 5 & 0x1F) << 3;
}

TEST(PictureText, DotsLandWhereTheGlyphSaysInEveryFormat) {
    for (const GUID& subtype :
         {MEDIASUBTYPE_RGB555, MEDIASUBTYPE_RGB24, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_YV12}) {
        MediaType type;
        type.majortype = MEDIATYPE_Video;
        type.subtype = subtype;
        type.video.bmiHeader.width = 64;
        type.video.bmiHeader.height = 32;
        const size_t bytes = VideoFrameBytes(subtype, 64, 32);
        // Every byte starts at 0x80, so any untouched pixel has a known value to compare against.
        std::vector<uint8_t> picture(bytes, 0x80);
        const int untouched = Luma(type, picture, 60, 30);
        ASSERT_TRUE(DrawPictureText(type, "T1", 2, 3, 2, picture.data(), picture.size()));
        // Character i's dot (column, row) covers pixels from x + (6i + 1 + column) * scale,
        // y + (row + 1) * scale.
        for (int i = 0; i < 2; ++i) {
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // Example: character 1, column 0, gives px = 2 + 7 * 2 = 16.
                    const int px = 2 + (6 * i + 1 + column) * 2;
                    const int py = 3 + (row + 1) * 2;
                    const bool white = GlyphDot("T1"[i], column, row);
                    // Dots are 235 or 255 and the box is 16 or 0, so 128 separates them in every
                    // format.
                    EXPECT_EQ(Luma(type, picture, px, py) > 128, white) << i << "," << column << "," << row;
                }
            }
        }
        EXPECT_LT(Luma(type, picture, 2, 3), 40);           // the box's corner is black
        // At 64 x 32 with scale 2, the box covers x 2 to 27 and y 3 to 20, so (60, 30) lies
        // outside it.
        EXPECT_EQ(Luma(type, picture, 60, 30), untouched);  // outside the box untouched
    }
}

TEST(PictureText, TextOverTheEdgeIsCutOffAndBadInputRefused) {
    MediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = MEDIASUBTYPE_RGB24;
    type.video.bmiHeader.width = 20;
    type.video.bmiHeader.height = 10;
    const size_t bytes = VideoFrameBytes(type.subtype, 20, 10);
    // The guard bytes lie past the size passed in, so they stay 0x80 only if clipping keeps every
    // write inside the picture.
    std::vector<uint8_t> picture(bytes + 16, 0x80);  // guard bytes after the picture
    // The text starts at x 15 of a 20-pixel width, so nearly all of it must be cut off.
    EXPECT_TRUE(DrawPictureText(type, "LONG TEXT 12:00:00", 15, 5, 3, picture.data(), bytes));
    // A negative origin puts the glyph partly above and left of the picture.
    EXPECT_TRUE(DrawPictureText(type, "X", -7, -9, 2, picture.data(), bytes));
    for (size_t i = bytes; i < picture.size(); ++i) EXPECT_EQ(picture[i], 0x80);
    // A buffer one byte short, a scale of 0 and a non-video subtype are each refused.
    EXPECT_FALSE(DrawPictureText(type, "X", 0, 0, 1, picture.data(), bytes - 1));
    EXPECT_FALSE(DrawPictureText(type, "X", 0, 0, 0, picture.data(), bytes));
    type.subtype = MEDIASUBTYPE_PCM;
    EXPECT_FALSE(DrawPictureText(type, "X", 0, 0, 1, picture.data(), bytes));
}

TEST(VirtualCaptureVideo, StationPictureShowsACaption) {
    const CTVStation& station = VpsStation();
    Rig rig(DeviceCategory::VideoInput, TunedSignal{true, station.m_name, &station});
    ComPtr<IPin> capture;
    ASSERT_EQ(rig.source->FindPin("Capture", capture.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(capture.As(config), S_OK);
    MediaType type;
    config->GetFormat(&type);
    ASSERT_EQ(rig.ConnectPin("Capture"), S_OK);
    ASSERT_EQ(rig.Control()->Run(), S_OK);
    const auto pictures = rig.sink->Wait(2);
    rig.Control()->Stop();
    ASSERT_FALSE(pictures.empty());
    // 320 wide: scale 2, box from (16, 16); its first column is black, the name's first
    // letter has dots in it.
    EXPECT_LT(Luma(type, pictures[0], 16, 16), 40);
    int white = 0;
    for (int y = 18; y < 32; ++y) {
        for (int x = 18; x < 28; ++x) white += Luma(type, pictures[0], x, y) > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 4);
    CaptureCounts counts;
    ASSERT_TRUE(GetCaptureCounts(rig.source.Get(), &counts));
    EXPECT_GE(counts.delivered, 1u);
    // A filter other than the virtual capture yields no counts.
    EXPECT_FALSE(GetCaptureCounts(rig.sinkFilter.Get(), &counts));
}

// A graph rebuild creates the capture filter again; the decoder's standard and colour
// controls belong to the card and must survive it, while bad values change nothing.
TEST(VirtualCaptureVideo, ColourControlsAndStandardOutliveTheFilter) {
    CMediaSystem system;
    RegisterVirtualCard(system, VirtualCardOptions{}, [] { return TunedSignal{}; });
    std::vector<DeviceInfo> devices;
    ASSERT_EQ(system.EnumerateDevices(DeviceCategory::VideoInput, &devices), S_OK);
    const auto bind = [&] {
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(system.BindDevice(devices.at(0), filter.ReleaseAndGetAddressOf()), S_OK);
        return filter;
    };
    struct Case {
        VideoProcAmpProperty property;
        long value;
    };
    // Each value lies within 0 to 10000, while 10001 and -1 just outside it must be rejected with
    // no effect.
    const Case cases[] = {{VideoProcAmpProperty::Brightness, 1200},
                          {VideoProcAmpProperty::Contrast, 9000},
                          {VideoProcAmpProperty::Hue, 0},
                          {VideoProcAmpProperty::Saturation, 10000}};
    {
        ComPtr<IBaseFilter> first = bind();
        ComPtr<IAMVideoProcAmp> amp;
        ComPtr<IAMAnalogVideoDecoder> decoder;
        ASSERT_EQ(first.As(amp), S_OK);
        ASSERT_EQ(first.As(decoder), S_OK);
        for (const Case& c : cases) {
            EXPECT_EQ(amp->Set(c.property, c.value, VideoProcAmp_Flags_Manual), S_OK);
            EXPECT_EQ(amp->Set(c.property, 10001, VideoProcAmp_Flags_Manual), E_INVALIDARG);
            EXPECT_EQ(amp->Set(c.property, -1, VideoProcAmp_Flags_Manual), E_INVALIDARG);
        }
        // 9 is not a property the amp accepts.
        EXPECT_EQ(amp->Set(static_cast<VideoProcAmpProperty>(9), 100, VideoProcAmp_Flags_Manual),
                  E_INVALIDARG);
        EXPECT_EQ(decoder->put_TVFormat(AnalogVideo_PAL_B), S_OK);
    }
    // A second bind makes a new filter, so the values read below come from the card, not from the
    // first filter.
    ComPtr<IBaseFilter> again = bind();
    ComPtr<IAMVideoProcAmp> amp;
    ComPtr<IAMAnalogVideoDecoder> decoder;
    ASSERT_EQ(again.As(amp), S_OK);
    ASSERT_EQ(again.As(decoder), S_OK);
    for (const Case& c : cases) {
        long value = -1;
        long flags = 0;
        EXPECT_EQ(amp->Get(c.property, &value, &flags), S_OK);
        EXPECT_EQ(value, c.value) << static_cast<long>(c.property);
        EXPECT_EQ(flags, VideoProcAmp_Flags_Manual);
    }
    long value = 0;
    // An unknown property fails even when no flags pointer is given.
    EXPECT_EQ(amp->Get(static_cast<VideoProcAmpProperty>(9), &value, nullptr), E_INVALIDARG);
    long standard = 0;
    EXPECT_EQ(decoder->get_TVFormat(&standard), S_OK);
    EXPECT_EQ(standard, AnalogVideo_PAL_B);
}

// The dominant pitch of a run of 16-bit samples (one channel), by zero crossings.
double PitchHz(const std::vector<int16_t>& samples, double rate) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    // Each cycle crosses zero twice. Example: 0.3 s of 441 Hz at 44100 samples per second is 13230
    // samples with about 264 crossings, giving 132 * 44100 / 13230 = 440.
    return crossings / 2.0 * rate / static_cast<double>(samples.size());
}

TEST(VirtualCaptureAudio, TunerSoundIsTheStationsToneAndCutIsSilent) {
    const CTVStation& station = VpsStation();
    struct Case {
        const char* what;
        long audioInput;
        bool tuned;
        bool silent;
    };
    // The audio inputs are 3 for the tuner, -1 for cut and 4 for line; only the tuned tuner case
    // carries sound.
    for (const Case c : {Case{"tuner", 3, true, false}, Case{"cut", -1, true, true},
                         Case{"line", 4, true, true}, Case{"off-channel", 3, false, true}}) {
        SCOPED_TRACE(c.what);
        Rig rig(DeviceCategory::AudioInput,
                c.tuned ? TunedSignal{true, station.m_name, &station} : TunedSignal{});
        rig.signal->RouteAudio(c.audioInput);
        ASSERT_EQ(rig.ConnectPin("Capture"), S_OK);
        ASSERT_EQ(rig.Control()->Run(), S_OK);
        // At 0.3 s for 15 chunks, each chunk holds 20 ms of sound.
        const auto chunks = rig.sink->Wait(15);  // 0.3 s
        rig.Control()->Stop();
        ASSERT_GE(chunks.size(), 15u);
        std::vector<int16_t> left;
        for (const auto& chunk : chunks) {
            // Frames are 4 bytes with the left 16-bit sample first, little-endian, and only the
            // left channel is collected.
            ASSERT_EQ(chunk.size() % 4, 0u);
            for (size_t i = 0; i + 3 < chunk.size(); i += 4) {
                left.push_back(static_cast<int16_t>(chunk[i] | chunk[i + 1] << 8));
            }
        }
        bool allZero = true;
        for (const int16_t s : left) allZero = allZero && s == 0;
        EXPECT_EQ(allZero, c.silent);
        if (!c.silent) {
            // The zero-crossing estimate must fall within 5 Hz of the tone the station's picture
            // frequency selects.
            EXPECT_NEAR(PitchHz(left, 44100), StationToneHz(station.m_pictureKHz), 5.0);
        }
    }
}

}  // namespace
}  // namespace zem::vcard
