#include "settings/setting_number.h"

#include <algorithm>

bool ReadSettingNumber(const std::string& text, std::int64_t& value) {
  std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 40);
  }
  value = text[0] == '-' ? -magnitude : magnitude;
  return true;
}
