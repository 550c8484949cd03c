/*
 * Tests CWaveInQueue through a sink that records each handed-back header together with its byte
 * count at the moment of return. The cases check that buffers fill in order only after Start, and
 * that Stop and Reset hand back the partial and the untouched buffers. They also check that
 * misused buffers get the matching result codes. The fixture prepares three 4-byte buffers over
 * its own storage.
 */
#include "platform/audio/wave_in_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace platform::audio {
namespace {

struct RecordingSink : IWaveInSink {
    int opens = 0;
    int closes = 0;
    std::vector<std::pair<WaveHeader*, uint32_t>> returned;
    void OnWaveInOpen() override { ++opens; }
    void OnWaveInClose() override { ++closes; }
    // The byte count is copied at hand-back because the header is reused and its count changes
    // when it is queued again.
    void OnWaveInData(WaveHeader* h) override { returned.emplace_back(h, h->bytesRecorded); }
};

class WaveInQueueTest : public ::testing::Test {
protected:
    WaveInQueueTest() {
        for (size_t i = 0; i < headers.size(); ++i) {
            headers[i].data = storage[i].data();
            headers[i].bufferLength = 4;
            EXPECT_EQ(queue.PrepareHeader(headers[i]), kWaveOk);
        }
    }
    RecordingSink sink;
    // Declared after sink, since members are built in declaration order and the queue keeps a
    // reference to it.
    CWaveInQueue queue{sink};
    std::array<std::array<uint8_t, 4>, 3> storage{};
    std::array<WaveHeader, 3> headers{};
};

TEST_F(WaveInQueueTest, FillsBuffersInOrderOnlyWhileStarted) {
    const uint8_t sound[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (auto& h : headers) ASSERT_EQ(queue.AddBuffer(h), kWaveOk);
    EXPECT_EQ(queue.Deliver(sound, 10), 0u) << "a stopped device takes nothing";
    ASSERT_EQ(queue.Start(), kWaveOk);
    // Ten bytes into 4-byte buffers: the first two fill and come back, and the third holds 2 bytes
    // and stays queued.
    EXPECT_EQ(queue.Deliver(sound, 10), 10u);
    ASSERT_EQ(sink.returned.size(), 2u);
    EXPECT_EQ(sink.returned[0].first, &headers[0]);
    EXPECT_EQ(sink.returned[1].first, &headers[1]);
    // Byte 5 is the first one delivered past the 4 bytes of the first buffer.
    EXPECT_EQ(storage[1][0], 5);
    EXPECT_EQ(headers[2].bytesRecorded, 2u);
}

TEST_F(WaveInQueueTest, StopReturnsThePartBufferAndResetReturnsTheRestEmpty) {
    const uint8_t sound[6] = {};
    for (auto& h : headers) ASSERT_EQ(queue.AddBuffer(h), kWaveOk);
    ASSERT_EQ(queue.Start(), kWaveOk);
    // Six bytes fill buffer 0 and leave 2 in buffer 1, which Stop hands back with those 2 bytes;
    // Reset then returns buffer 2 empty.
    queue.Deliver(sound, 6);
    queue.Stop();
    ASSERT_EQ(sink.returned.size(), 2u);
    EXPECT_EQ(sink.returned[1].second, 2u);
    queue.Reset();
    ASSERT_EQ(sink.returned.size(), 3u);
    EXPECT_EQ(sink.returned[2].second, 0u);
    EXPECT_EQ(queue.QueuedCount(), 0u);
}

TEST_F(WaveInQueueTest, RefusesUnpreparedDoubleQueuedAndBusyBuffers) {
    WaveHeader loose;
    // A never-prepared header is refused before any queue or closed check.
    EXPECT_EQ(queue.AddBuffer(loose), kWaveUnprepared);
    ASSERT_EQ(queue.AddBuffer(headers[0]), kWaveOk);
    EXPECT_EQ(queue.AddBuffer(headers[0]), kWaveStillPlaying);
    EXPECT_EQ(queue.UnprepareHeader(headers[0]), kWaveStillPlaying);
    // Close hands back the queued buffer, which is what lets it be unprepared afterwards.
    queue.Close();
    EXPECT_EQ(sink.closes, 1);
    EXPECT_EQ(queue.UnprepareHeader(headers[0]), kWaveOk);
    EXPECT_EQ(queue.AddBuffer(headers[1]), kWaveError) << "a closed device takes no buffers";
}

}  // namespace
}  // namespace platform::audio
