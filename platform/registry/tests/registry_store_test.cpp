/*
 * Tests the in-memory registry store and its file format. A sample store is serialized and parsed
 * back, and the result must be byte-for-byte the same; the sample has both trees, mixed value
 * types, an empty value name and a nested sub-key. Every truncation of that file and every single
 * flipped byte must be refused. Hand-built payloads check the count, length, name and depth limits
 * through ParsePayload, which sees no header or checksum.
 */
#include "platform/registry/registry_store.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace platform::registry {
namespace {

// Map keys are the lower-case names while the name fields keep the created case, so the round trip
// can show that case is kept; the empty value name and the empty local-machine root name make
// empty names part of the file too.
Store Sample() {
    Store store;
    store.localMachine.name = "";
    auto sub = std::make_unique<Key>();
    sub->name = "Software";
    sub->values["path"] = {"Path", REG_SZ, {'C', ':', '\\', 0}};
    sub->values[""] = {"", REG_DWORD, {1, 0, 0, 0}};
    auto leaf = std::make_unique<Key>();
    leaf->name = "Leaf";
    leaf->values["bin"] = {"Bin", REG_BINARY, {0, 0, 1, 0}};
    sub->subkeys["leaf"] = std::move(leaf);
    store.localMachine.subkeys["software"] = std::move(sub);
    store.currentUser.values["x"] = {"X", REG_EXPAND_SZ, {'%', 'a', '%', 0}};
    return store;
}

TEST(RegistryStoreTest, RoundTripKeepsNamesTypesAndData) {
    std::vector<uint8_t> bytes = Serialize(Sample());
    Store back;
    std::string error;
    ASSERT_TRUE(Parse(bytes, back, error)) << error;
    // Serializing the parsed store again must give the same bytes, so nothing may be lost, renamed
    // or reordered in either tree.
    EXPECT_EQ(Serialize(back), bytes);
    const Key& software = *back.localMachine.subkeys.at("software");
    EXPECT_EQ(software.name, "Software");
    EXPECT_EQ(software.values.at("path").name, "Path");
    EXPECT_EQ(software.subkeys.at("leaf")->values.at("bin").data, (std::vector<uint8_t>{0, 0, 1, 0}));
}

TEST(RegistryStoreTest, EveryTruncationAndAnyFlippedByteIsRefused) {
    const std::vector<uint8_t> bytes = Serialize(Sample());
    // Each prefix from zero bytes up to one byte short of the file must fail; the full length is
    // left out because it is the valid file.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Store store;
        std::string error;
        EXPECT_FALSE(Parse(std::span(bytes.data(), length), store, error)) << length;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> bad = bytes;
        // XOR with 0x40 changes whichever byte it hits, so magic, version, length, checksum and
        // payload bytes are each tried in turn; every one must be refused, and always with a
        // reason.
        bad[i] ^= 0x40;
        Store store;
        std::string error;
        EXPECT_FALSE(Parse(bad, store, error)) << i;
        EXPECT_FALSE(error.empty());
    }
}

TEST(RegistryStoreTest, PayloadLimitsAreChecked) {
    auto payload = [](std::initializer_list<uint8_t> head) { return std::vector<uint8_t>(head); };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"huge value count", payload({0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge sub-key count", payload({0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"value larger than the file",
         payload({0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0})},
        {"key name too long", payload({0xFF, 0xFF, 'a'})},
        {"empty sub-key name", payload({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
    // These payloads carry no checksum, so each must be refused by the payload's own count, length
    // and name checks.
    for (const auto& c : cases) {
        Store store;
        std::string error;
        EXPECT_FALSE(ParsePayload(c.bytes, store, error)) << c.what;
    }
}

TEST(RegistryStoreTest, DeepNestingStopsAtTheLimit) {
    // Each level: name "a", no values, one sub-key.
    std::vector<uint8_t> payload;
    // Each level is 11 bytes: a two-byte name length of 1, the name, a zero value count and a
    // sub-key count of 1; the loop nests five levels past kMaxKeyDepth.
    for (DWORD i = 0; i < kMaxKeyDepth + 5; ++i) {
        payload.insert(payload.end(), {1, 0, 'a', 0, 0, 0, 0, 1, 0, 0, 0});
    }
    Store store;
    std::string error;
    EXPECT_FALSE(ParsePayload(payload, store, error));
}

}  // namespace
}  // namespace platform::registry
