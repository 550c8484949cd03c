/*
 * Tests CWakeQueue: its descriptor must be readable exactly while items wait, and under several
 * concurrent producers one consumer that sleeps in poll must get every item, each producer's items
 * in the order they were pushed.
 */
#include "platform/bus/wake_queue.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <thread>
#include <vector>

namespace platform::bus {
namespace {

// A zero timeout makes poll report readiness without blocking.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

TEST(WakeQueueTest, DescriptorIsReadableExactlyWhileItemsWait) {
    CWakeQueue<int> queue;
    ASSERT_TRUE(queue.ok());
    EXPECT_FALSE(Readable(queue.fd()));
    EXPECT_FALSE(queue.TryPop().has_value());

    queue.Push(1);
    queue.Push(2);
    EXPECT_TRUE(Readable(queue.fd()));
    EXPECT_EQ(queue.TryPop(), 1);
    EXPECT_TRUE(Readable(queue.fd())) << "one item still waits";
    queue.Push(3);
    EXPECT_EQ(queue.TryPop(), 2);
    EXPECT_EQ(queue.TryPop(), 3);
    EXPECT_FALSE(Readable(queue.fd()));
    EXPECT_FALSE(queue.TryPop().has_value());

    queue.Push(4);
    // Readiness clears when the last item is popped and must be set again by the next push.
    EXPECT_TRUE(Readable(queue.fd())) << "readiness comes back after the queue ran dry";
    EXPECT_EQ(queue.Size(), 1u);
}

// Several producers against one consumer that sleeps in poll: no wake-up is lost, no
// item is lost, and each producer's items come out in the order it pushed them.
TEST(WakeQueueTest, ConcurrentProducersLoseNothingAndKeepTheirOrder) {
    struct Item {
        int producer;
        int sequence;
    };
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 5000;
    CWakeQueue<Item> queue;
    ASSERT_TRUE(queue.ok());

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < kPerProducer; ++i) queue.Push(Item{p, i});
        });
    }
    // The sequence number expected next from each producer, starting at 0.
    std::array<int, kProducers> next{};
    int received = 0;
    bool ordered = true;
    while (received < kProducers * kPerProducer) {
        pollfd p{queue.fd(), POLLIN, 0};
        // The queue is drained before each poll, so a timeout means items were pushed while the
        // descriptor stayed unreadable.
        ASSERT_EQ(poll(&p, 1, 5000), 1) << "a wake-up was lost after " << received << " items";
        // Pops until empty; the descriptor is polled only after the queue ran dry.
        while (std::optional<Item> item = queue.TryPop()) {
            ordered = ordered && item->sequence == next[item->producer];
            next[item->producer] = item->sequence + 1;
            ++received;
        }
    }
    for (std::thread& t : producers) t.join();
    EXPECT_TRUE(ordered);
    // Once every item is consumed, the descriptor must be clear.
    EXPECT_FALSE(Readable(queue.fd()));
}

}  // namespace
}  // namespace platform::bus
