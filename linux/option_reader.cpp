#include "linux/option_reader.h"

#include <getopt.h>

namespace {
// The option's name as typed: without its dashes and any "=value".
std::string NameOf(const std::string& typed) {
  const std::size_t start = typed.compare(0, 2, "--") == 0 ? 2 : (typed.compare(0, 1, "-") == 0 ? 1 : 0);
  return typed.substr(start);
}

std::string WithoutValue(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// Why getopt refused the argument: it names no option, more than one, or an
// option without a value that was given one.
std::string Refusal(const std::string& argument, const std::vector<OptionSpec>& specs) {
  const std::string typed = WithoutValue(argument);
  const std::string name = NameOf(typed);
  std::vector<const OptionSpec*> begun;
  const OptionSpec* exact = nullptr;
  for (const OptionSpec& spec : specs) {
    if (!name.empty() && spec.name.compare(0, name.size(), name) == 0) begun.push_back(&spec);
    if (spec.name == name) exact = &spec;
  }
  const OptionSpec* meant = exact != nullptr ? exact : (begun.size() == 1 ? begun.front() : nullptr);
  if (meant != nullptr && argument.find('=') != std::string::npos && !meant->takesValue) {
    return "option " + typed + " takes no value";
  }
  if (meant == nullptr && begun.size() > 1) {
    std::string names;
    for (const OptionSpec* spec : begun) names += (names.empty() ? "--" : ", --") + spec->name;
    return "option " + typed + " is ambiguous (" + names + ")";
  }
  return "unknown option " + typed + " (mirrowen2 --help lists the options)";
}
}  // namespace

bool ReadOptions(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& specs,
                 const OptionHandler& handle, std::string& error) {
  // getopt wants writable C strings, and a program name before them.
  std::vector<std::string> words{"mirrowen2"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());
  std::vector<option> table;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    table.push_back({specs[i].name.c_str(), specs[i].takesValue ? required_argument : no_argument, nullptr,
                     static_cast<int>(256 + i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  // "-": arguments that are no option come back in their place, so they are
  // named; ":": a missing value is told apart from an unknown option.
  opterr = 0;
  optind = 0;  // glibc starts afresh
  for (;;) {
    const int at = optind == 0 ? 1 : optind;
    const int got = getopt_long_only(argc, argv.data(), "-:", table.data(), nullptr);
    if (got == -1) break;
    const std::string argument = at < argc ? words[static_cast<std::size_t>(at)] : std::string();
    if (got == 1) {
      error = "unknown option " + std::string(optarg) + " (mirrowen2 --help lists the options)";
      return false;
    }
    if (got == ':') {
      error = "option " + WithoutValue(argument) + " needs a value";
      return false;
    }
    if (got == '?' || got < 256) {
      error = Refusal(argument, specs);
      return false;
    }
    const std::string value = optarg != nullptr ? optarg : "";
    if (!handle(static_cast<std::size_t>(got - 256), WithoutValue(argument), value, error)) return false;
  }
  // What follows a "--" is no option either.
  if (optind < argc) {
    error = "unknown option " + words[static_cast<std::size_t>(optind)] + " (mirrowen2 --help lists the options)";
    return false;
  }
  return true;
}
