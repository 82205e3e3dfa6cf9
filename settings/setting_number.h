// The number of a setting as a person types it, on a command line or in a
// page's address.
#pragma once

#include <cstdint>
#include <string>

// A whole decimal number: an optional "-" and digits, nothing else. Magnitudes
// beyond 2^40 are held there, so that a long one is still out of any range and
// is then held at the nearer end of it as any other.
bool ReadSettingNumber(const std::string& text, std::int64_t& value);
