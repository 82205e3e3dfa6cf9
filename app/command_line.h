// Reading the screen saver's command line.
#pragma once

#include <cstdint>
#include <string>

// Whether an argument names a mode letter: one leading "-" or "/" is skipped and
// the rest must equal the letter, ignoring case. "/s" and "-S" name s; "/s:1" does not.
bool MatchSwitch(const std::string& argument, const char* letter);

// A decimal number read as the C function atol reads it: leading blanks, one
// sign, digits up to the first other character; 0 without digits. Numbers past
// the 32-bit range stop at its ends.
std::int32_t ReadDecimal(const std::string& text);
