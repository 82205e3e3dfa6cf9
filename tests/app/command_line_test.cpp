#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {
TEST(CommandLineTest, MatchSwitch) {
  struct Case {
    const char* argument;
    const char* letter;
    bool matches;
  };
  const Case cases[] = {
      {"s", "s", true},   {"S", "s", true},    {"/s", "s", true},    {"-S", "s", true},
      {"/s:1", "s", false}, {"ss", "s", false}, {"--s", "s", false}, {"//s", "s", false},
      {"", "s", false},   {"/", "s", false},   {"-", "c", false},    {"/c:1234", "c", false},
      {"x", "c", false},  {"-C", "c", true},   {"/P", "p", true},    {"a", "p", false},
      {" s", "s", false}, {"s ", "s", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchSwitch(c.argument, c.letter), c.matches) << '"' << c.argument << "\" vs " << c.letter;
  }
}

TEST(CommandLineTest, ReadDecimalAsAtolDoes) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"1234", 1234},
      {"  \t42", 42},
      {"+17", 17},
      {"-17", -17},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-5", 0},
      {" - 5", 0},
      {"0x1F", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
      {"99999999999999999999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.value) << '"' << c.text << '"';
}
}  // namespace
