// A piece of a file as lanes of characters, in every encoding and from
// every build of the 16-bit splitter.
#include "scanner/text_lanes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scanner/printable.h"

namespace {

// The character at p as the rule says it: its low byte when its value is
// 0x0020..0x007E, else 0.
BYTE ReferenceChar(const BYTE* p, bool bBigEndian) {
  const unsigned value = bBigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0];
  return value >= 0x20 && value <= 0x7E ? static_cast<BYTE>(value) : 0;
}

std::vector<const std::array<SplitFunction, 2>*> Builds() {
  std::vector<const std::array<SplitFunction, 2>*> builds = {&WideSplitsBaseline()};
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) builds.push_back(&WideSplitsAvx2());
#endif
  return builds;
}

// Splits bytes with every build and both byte orders, and compares each
// lane with the reference, character by character.
void ExpectSplitsAsTheRule(const std::vector<BYTE>& bytes, const std::string& where) {
  const size_t n = bytes.size();
  for (const auto* pSplits : Builds()) {
    for (bool bBig : {false, true}) {
      // Guard bytes after each lane: a split writes its lanes' characters only.
      std::vector<BYTE> even(n / 2 + 64, 0xEE), odd(n / 2 + 64, 0xEE);
      (*pSplits)[bBig](bytes.data(), n, even.data(), odd.data());
      for (size_t i = 0; i + 1 < n; ++i) {
        const BYTE got = i % 2 ? odd[i / 2] : even[i / 2];
        ASSERT_EQ(got, ReferenceChar(&bytes[i], bBig)) << where << " at " << i << (bBig ? " big" : " little");
      }
      ASSERT_EQ(even[n / 2], 0xEE) << where;
      ASSERT_EQ(odd[n > 0 ? (n - 1) / 2 : 0], 0xEE) << where;
    }
  }
}

TEST(WideSplit, JudgesEverySixteenBitValue) {
  std::vector<BYTE> bytes;
  for (unsigned v = 0; v < 0x10000; ++v) {
    bytes.push_back(static_cast<BYTE>(v));
    bytes.push_back(static_cast<BYTE>(v >> 8));
  }
  ExpectSplitsAsTheRule(bytes, "every value");
}

TEST(WideSplit, EveryInstructionSetSplitsTheSame) {
  std::mt19937 rng(16);
  const BYTE kinds[] = {0x00, 0x00, 0x01, 0x1F, 0x20, 0x41, 0x7E, 0x7F, 0x80, 0xFF};
  for (int round = 0; round < 2000; ++round) {
    std::vector<BYTE> bytes(std::uniform_int_distribution<size_t>(0, 300)(rng));
    for (BYTE& b : bytes) b = kinds[std::uniform_int_distribution<int>(0, std::size(kinds) - 1)(rng)];
    ExpectSplitsAsTheRule(bytes, "round " + std::to_string(round));
  }
}

// The lanes DecodeLanes gives: how many, how long, where they start, and
// what they hold.
TEST(DecodeLanes, GivesEachEncodingItsLanes) {
  const std::string text("A\0B\0\xe9\x7f", 6);
  const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
  BYTE scratch[LaneScratchBytes(6)];
  TextLane lanes[2];
  ASSERT_EQ(DecodeLanes(TextEncoding::kSevenBit, p, 6, 100, scratch, lanes), 1);
  EXPECT_EQ(lanes[0].pClass, p);
  EXPECT_EQ(lanes[0].pText, p);
  EXPECT_EQ(lanes[0].n, 6u);

  ASSERT_EQ(DecodeLanes(TextEncoding::kEightBit, p, 6, 100, scratch, lanes), 1);
  EXPECT_EQ(lanes[0].pText, p);
  const bool want[] = {true, false, true, false, true, false};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(IsPrintable(lanes[0].pClass[i]), want[i]) << i;

  ASSERT_EQ(DecodeLanes(TextEncoding::kLittleEndian16, p, 5, 100, scratch, lanes), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lanes[0].pText), lanes[0].n), "AB");
  EXPECT_EQ(lanes[0].nStart, 100u);
  EXPECT_EQ(lanes[0].Offset(1), 102u);
  EXPECT_EQ(lanes[1].n, 2u);  // the character at byte 4 needs byte 5
  EXPECT_EQ(lanes[1].nStart, 101u);
  EXPECT_EQ(lanes[1].nWidth, 2);
}

}  // namespace
