#include "app/command_line.h"

#include <cstddef>
#include <limits>

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const std::string& a, std::size_t from, const std::string& b) {
  if (a.size() - from != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (Lower(a[from + i]) != Lower(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

bool MatchSwitch(const std::string& argument, const char* letter) {
  std::size_t from = (!argument.empty() && (argument[0] == '-' || argument[0] == '/')) ? 1 : 0;
  return EqualsIgnoringCase(argument, from, letter ? letter : "");
}

std::int32_t ReadDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (magnitude < kLimit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (negative) return static_cast<std::int32_t>(-(magnitude < kLimit ? magnitude : kLimit));
  return static_cast<std::int32_t>(magnitude < kLimit ? magnitude : kLimit - 1);
}
