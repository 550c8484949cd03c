/*
 * Tests the base pin, filter, sample-pool and fault-plan classes in a graph built from two
 * identical test filters. GraphWithTwo owns both filters through ComPtrs, adds them to a new graph
 * and hands out the graph's control interface. The tests check which pin connections the pins and
 * graph refuse, what removing a filter does to its connections, that a sample pool never hands out
 * more samples than it holds even from several threads, how run, pause and stop spread over the
 * graph, and how the fault plan counts and fails its checks.
 */
#include "platform/media/base/base_filter.h"
#include "platform/media/graph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform::media {
namespace {

const CLSID kTestClsid{0x5A6E00F0, 0x4D45, 0x4449, {0x41, 0, 0x54, 0x45, 0x53, 0x54, 0, 1}};

MediaType VbiType() {
    MediaType type;
    type.majortype = MEDIATYPE_VBI;
    type.subtype = MEDIASUBTYPE_RAW8;
    // 64 matches the buffer size CSourcePin asks for in DecideBufferSize.
    type.sampleSize = 64;
    return type;
}

class CSourcePin final : public CBaseOutputPin {
public:
    using CBaseOutputPin::CBaseOutputPin;
    bool GetPreferredType(int index, MediaType* type) override {
        if (index != 0) return false;
        *type = VbiType();
        return true;
    }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        // S_FALSE is enough for the base pin to refuse a type; the audio attempt in
        // ConnectionRules expects VFW_E_TYPE_NOT_ACCEPTED.
        return type.majortype == MEDIATYPE_VBI ? S_OK : S_FALSE;
    }
    bool DecideBufferSize(const MediaType&, int& count, long& size) override {
        // Three buffers of 64 bytes each for the connection's sample pool.
        count = 3;
        size = 64;
        return true;
    }
};

class CSinkPin final : public CBaseInputPin {
public:
    using CBaseInputPin::CBaseInputPin;
    // Accepts and discards every sample.
    HRESULT Receive(IMediaSample*) override { return S_OK; }

protected:
    HRESULT CheckMediaType(const MediaType& type) override {
        return type.majortype == MEDIATYPE_VBI ? S_OK : S_FALSE;
    }
};

// A filter with one output and one input pin; Run fails when told to.
class CTestFilter final : public CBaseFilter {
public:
    CTestFilter() : CBaseFilter(kTestClsid) {
        out = AddPin<CSourcePin>("Out");
        in = AddPin<CSinkPin>("In");
    }
    CSourcePin* out;
    CSinkPin* in;
    bool failRun = false;

protected:
    // Lets a test make one filter's Run fail and watch the graph roll back.
    HRESULT OnRun(REFERENCE_TIME) override { return failRun ? E_FAIL : S_OK; }
};

struct GraphWithTwo {
    CMediaSystem system;
    ComPtr<IGraphBuilder> graph;
    CTestFilter* a = new CTestFilter();
    CTestFilter* b = new CTestFilter();
    // The raw pointers a and b are declared first, so they exist when these owning references are
    // built from them.
    ComPtr<IBaseFilter> holdA{a};
    ComPtr<IBaseFilter> holdB{b};
    GraphWithTwo() {
        EXPECT_EQ(CreateFilterGraph(system, graph.ReleaseAndGetAddressOf()), S_OK);
        EXPECT_EQ(graph->AddFilter(a, "A"), S_OK);
        EXPECT_EQ(graph->AddFilter(b, "B"), S_OK);
    }
    ComPtr<IMediaControl> Control() {
        ComPtr<IMediaControl> control;
        graph.As(control);
        return control;
    }
};

TEST(MediaPins, ConnectionRules) {
    GraphWithTwo g;
    struct Case {
        const char* what;
        IPin* from;
        IPin* to;
        HRESULT expected;
    };
    // Only an output connects, only to an input.
    for (const Case c : {Case{"input to output", g.a->in, g.b->out, VFW_E_CANNOT_CONNECT},
                         Case{"output to output", g.a->out, g.b->out, VFW_E_CANNOT_CONNECT}}) {
        EXPECT_EQ(c.from->Connect(c.to, nullptr), c.expected) << c.what;
        EXPECT_FALSE(g.a->out->IsConnected());
    }
    MediaType audio;
    audio.majortype = MEDIATYPE_Audio;
    audio.subtype = MEDIASUBTYPE_PCM;
    // An explicit type that neither pin accepts refuses the connection.
    EXPECT_EQ(g.a->out->Connect(g.b->in, &audio), VFW_E_TYPE_NOT_ACCEPTED);
    ASSERT_EQ(g.graph->ConnectDirect(g.a->out, g.b->in, nullptr), S_OK);
    EXPECT_EQ(g.a->out->Connect(g.b->in, nullptr), VFW_E_ALREADY_CONNECTED);
    ComPtr<IPin> peer;
    ASSERT_EQ(g.b->in->ConnectedTo(peer.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(peer.Get(), static_cast<IPin*>(g.a->out));
    // Not while running; both sides stay as they were.
    ASSERT_EQ(g.Control()->Run(), S_OK);
    EXPECT_EQ(g.a->out->Disconnect(), VFW_E_NOT_STOPPED);
    EXPECT_EQ(g.b->out->Connect(g.a->in, nullptr), VFW_E_NOT_STOPPED);
    ASSERT_EQ(g.Control()->Stop(), S_OK);
    EXPECT_EQ(g.a->out->Disconnect(), S_OK);
    // A second Disconnect finds nothing to break and returns S_FALSE.
    EXPECT_EQ(g.a->out->Disconnect(), S_FALSE);
    // The output pin's sample pool is released with the connection.
    EXPECT_FALSE(g.a->out->Pool());

    // A pin of a filter outside the graph is refused by the graph.
    ComPtr<IBaseFilter> outside(new CTestFilter());
    ComPtr<IPin> outsideIn;
    outside->FindPin("In", outsideIn.ReleaseAndGetAddressOf());
    EXPECT_EQ(g.graph->ConnectDirect(g.a->out, outsideIn.Get(), nullptr), VFW_E_NOT_IN_GRAPH);
    EXPECT_EQ(g.graph->Connect(g.a->out, outsideIn.Get()), VFW_E_NOT_IN_GRAPH);
}

TEST(MediaPins, RemovingAFilterBreaksBothSidesOfItsConnections) {
    GraphWithTwo g;
    ASSERT_EQ(g.graph->ConnectDirect(g.a->out, g.b->in, nullptr), S_OK);
    ASSERT_EQ(g.graph->RemoveFilter(g.b), S_OK);
    EXPECT_FALSE(g.a->out->IsConnected());
    EXPECT_FALSE(g.b->in->IsConnected());
    EXPECT_EQ(g.b->Graph(), nullptr);
    // Once removed, the filter is no longer known to the graph.
    EXPECT_EQ(g.graph->RemoveFilter(g.b), VFW_E_NOT_FOUND);
}

TEST(MediaSamples, PoolNeverHandsOutMoreThanItHas) {
    // Three samples of 64 bytes each.
    auto pool = CSamplePool::Create(3, 64);
    ASSERT_TRUE(pool);
    std::vector<CMediaSample*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool->TryGetSample());
    for (auto* sample : out) ASSERT_NE(sample, nullptr);
    EXPECT_EQ(pool->TryGetSample(), nullptr);
    EXPECT_EQ(pool->FreeCount(), 0);
    // The data length must stay within 0 to 64, the buffer size.
    EXPECT_EQ(out[0]->SetActualDataLength(65), E_INVALIDARG);
    EXPECT_EQ(out[0]->SetActualDataLength(-1), E_INVALIDARG);
    // A sample returns to the pool only when its count of holders falls to zero.
    out[0]->AddRef();  // a second holder: the sample comes back only on the last release
    out[0]->Release();
    EXPECT_EQ(pool->FreeCount(), 0);
    out[0]->Release();
    EXPECT_EQ(pool->FreeCount(), 1);
    // Samples still out keep the pool alive after its owner lets go.
    pool.reset();
    // Index 63 is the last byte of a 64-byte buffer; writing it checks the memory is still there
    // once only outstanding samples hold the pool.
    out[1]->GetPointer()[63] = 1;
    out[1]->Release();
    out[2]->Release();
    // A pool needs at least one sample and a nonzero size.
    EXPECT_FALSE(CSamplePool::Create(0, 64));
    EXPECT_FALSE(CSamplePool::Create(2, 0));
}

TEST(MediaSamples, ConcurrentTakersNeverShareASample) {
    auto pool = CSamplePool::Create(4, 16);
    std::atomic<int> inUse{0};
    std::atomic<bool> overCommitted{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CMediaSample* sample = pool->TryGetSample();
                if (sample == nullptr) continue;
                // More than four samples in use at once would mean two threads were holding the
                // same one.
                if (++inUse > 4) overCommitted = true;
                sample->GetPointer()[0] = static_cast<uint8_t>(i);
                --inUse;
                sample->Release();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(overCommitted);
    // After all threads finish, every sample must be back in the pool.
    EXPECT_EQ(pool->FreeCount(), 4);
}

TEST(MediaGraphState, RunPauseStopAndAFailingRun) {
    GraphWithTwo g;
    auto control = g.Control();
    FilterState state;
    ASSERT_EQ(control->Run(), S_OK);
    EXPECT_EQ(g.a->State(), FilterState::Running);
    EXPECT_EQ(g.b->State(), FilterState::Running);
    ASSERT_EQ(control->Pause(), S_OK);
    EXPECT_EQ(g.a->State(), FilterState::Paused);
    ASSERT_EQ(control->StopWhenReady(), S_OK);
    EXPECT_EQ(g.b->State(), FilterState::Stopped);

    // A filter that cannot run: the whole graph stops and says so.
    g.b->failRun = true;
    // One filter failing Run makes the graph's Run fail and leaves every filter stopped, not just
    // the one that failed.
    EXPECT_EQ(control->Run(), E_FAIL);
    control->GetState(&state);
    EXPECT_EQ(state, FilterState::Stopped);
    EXPECT_EQ(g.a->State(), FilterState::Stopped);

    // A filter added to a running graph joins in its state.
    g.b->failRun = false;
    ASSERT_EQ(control->Run(), S_OK);
    auto* late = new CTestFilter();
    ComPtr<IBaseFilter> holdLate(late);
    // An empty name is accepted; the late filter takes on the graph's running state as it is
    // added.
    ASSERT_EQ(g.graph->AddFilter(late, {}), S_OK);
    EXPECT_EQ(late->State(), FilterState::Running);
    // Adding the same filter twice is refused.
    EXPECT_EQ(g.graph->AddFilter(late, {}), E_INVALIDARG);
}

TEST(MediaFaultPlan, SkipsThenFailsOnceOrAlways) {
    CFaultPlan plan;
    // Skips one check, then fails the next one, then passes again.
    plan.FailAt("Run", E_FAIL, 1);
    EXPECT_EQ(plan.Check("Run"), S_OK);
    EXPECT_EQ(plan.Check("Run"), E_FAIL);
    EXPECT_EQ(plan.Check("Run"), S_OK);
    // A skip count of 0 with the last argument set fails every check of "Stop".
    plan.FailAt("Stop", E_OUTOFMEMORY, 0, true);
    EXPECT_EQ(plan.Check("Stop"), E_OUTOFMEMORY);
    EXPECT_EQ(plan.Check("Stop"), E_OUTOFMEMORY);
    EXPECT_EQ(plan.Check("Pause"), S_OK);
    // Every check is recorded, including "Pause", which has no rule: six in all.
    EXPECT_EQ(plan.Checked().size(), 6u);
    plan.Clear();
    EXPECT_EQ(plan.Check("Stop"), S_OK);
}

}  // namespace
}  // namespace platform::media
