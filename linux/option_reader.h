// The command line as the stock hacks and GNU programs take it, read with
// glibc's getopt_long_only: every option with one dash or two, its value after
// it or after "=", and any unique beginning of a name for the whole name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct OptionSpec {
  std::string name;  // without its dashes
  bool takesValue = false;
};

// Called for each option in the order given, with the index of its spec, the
// option as typed (without "=value") and its value; returns false, with the
// reason in error, to refuse it.
using OptionHandler =
    std::function<bool(std::size_t spec, const std::string& typed, const std::string& value, std::string& error)>;

// Reads every argument; false with one line in error on the first mistake: an
// unknown or ambiguous option, a value missing or not wanted, an argument that
// is no option, or what the handler refused.
bool ReadOptions(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& specs,
                 const OptionHandler& handle, std::string& error);
