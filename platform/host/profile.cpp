// The per-user profile on the host: an INI-style file, or memory for tests.
#include <cerrno>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/host/host_control.h"

namespace platform {
namespace host {
namespace {
std::string SectionName(const ProfileSection& where) {
  return where.company + "\\" + where.application + "\\" + where.section;
}

// A stored number: decimal, 32 bits, signed or unsigned.
std::optional<std::uint32_t> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  if (value < -2147483648LL || value > 4294967295LL) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') { out += "\\n"; continue; }
    out += c;
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

bool MakeFolders(const std::string& filePath) {
  for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos;
       slash = filePath.find('/', slash + 1)) {
    std::string folder = filePath.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

ProfileStore* currentStore = nullptr;
}  // namespace

const ProfileStore::Values& MemoryProfileStore::Open(const ProfileSection& where) {
  return sections[SectionName(where)];
}

bool MemoryProfileStore::Write(const ProfileSection& where, const std::string& key, const Value& value) {
  if (failWrites) return false;
  writes.push_back(key);
  sections[SectionName(where)][key] = value;
  return true;
}

void MemoryProfileStore::Put(const ProfileSection& where, const std::string& key, const Value& value) {
  sections[SectionName(where)][key] = value;
}

bool MemoryProfileStore::HasSection(const ProfileSection& where) const {
  return sections.count(SectionName(where)) != 0;
}

const ProfileStore::Values* MemoryProfileStore::Section(const ProfileSection& where) const {
  auto found = sections.find(SectionName(where));
  return found == sections.end() ? nullptr : &found->second;
}

FileProfileStore::FileProfileStore(std::string filePath) : path(std::move(filePath)) {}

// The file's layout: "[Section]" where the section is the last part of the key.
void FileProfileStore::Load() {
  sections.clear();
  std::ifstream in(path);
  std::string line;
  std::map<std::string, Value>* section = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      sections.emplace_back(line.substr(1, line.size() - 2), std::map<std::string, Value>{});
      section = &sections.back().second;
      continue;
    }
    auto equals = line.find('=');
    if (section == nullptr || equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    std::string raw = line.substr(equals + 1);
    Value value;
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
      value.isText = true;
      value.text = Unescape(raw.substr(1, raw.size() - 2));
    } else if (auto number = ParseNumber(raw)) {
      value.number = *number;
    } else {
      value.isText = true;  // anything else is text, so it never reads as a number
      value.text = raw;
    }
    (*section)[key] = value;
  }
}

ProfileStore::Values& FileProfileStore::SectionOf(const ProfileSection& where, bool& created) {
  Load();
  created = false;
  for (auto& [name, values] : sections) {
    if (name == where.section) return values;
  }
  created = true;
  sections.emplace_back(where.section, Values{});
  return sections.back().second;
}

const ProfileStore::Values& FileProfileStore::Open(const ProfileSection& where) {
  bool created = false;
  Values& values = SectionOf(where, created);
  if (created) Save();  // opening a section creates it, empty
  return values;
}

bool FileProfileStore::Write(const ProfileSection& where, const std::string& key, const Value& value) {
  bool created = false;
  SectionOf(where, created)[key] = value;
  return Save();
}

bool FileProfileStore::Save() const {
  if (!MakeFolders(path)) return false;
  // Written beside the old file and moved over it, so a failed write never
  // leaves a half-written profile behind.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [name, values] : sections) {
      out << '[' << name << "]\n";
      for (const auto& [key, value] : values) {
        if (value.isText) {
          out << key << "=\"" << Escape(value.text) << "\"\n";
        } else {
          out << key << '=' << static_cast<std::int32_t>(value.number) << '\n';
        }
      }
    }
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string DefaultProfilePath(const std::string& company, const std::string& application) {
  std::string base;
  if (auto xdg = platform::GetEnv("XDG_CONFIG_HOME"); xdg && !xdg->empty()) {
    base = *xdg;
  } else if (auto home = platform::GetEnv("HOME"); home && !home->empty()) {
    base = *home + "/.config";
  } else {
    base = "/tmp";
  }
  return base + "/" + company + "/" + application + ".ini";
}

void UseProfileStore(ProfileStore* store) { currentStore = store; }

namespace {
// The store for a section: the one a test set, else the user's file.
ProfileStore& StoreFor(const ProfileSection& where) {
  if (currentStore != nullptr) return *currentStore;
  static std::map<std::string, std::unique_ptr<FileProfileStore>> files;
  std::string path = DefaultProfilePath(where.company, where.application);
  auto& store = files[path];
  if (!store) store = std::make_unique<FileProfileStore>(path);
  return *store;
}
}  // namespace
}  // namespace host

std::optional<std::uint32_t> ProfileReadInt(const ProfileSection& where, const std::string& key) {
  const auto& values = host::StoreFor(where).Open(where);
  auto found = values.find(key);
  if (found == values.end() || found->second.isText) return std::nullopt;
  return found->second.number;
}

std::optional<std::string> ProfileReadString(const ProfileSection& where, const std::string& key) {
  const auto& values = host::StoreFor(where).Open(where);
  auto found = values.find(key);
  if (found == values.end() || !found->second.isText) return std::nullopt;
  return found->second.text;
}

bool ProfileWriteInt(const ProfileSection& where, const std::string& key, std::uint32_t value) {
  return host::StoreFor(where).Write(where, key, host::ProfileStore::Value{false, value, {}});
}
}  // namespace platform
