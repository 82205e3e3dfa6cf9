// The per-user profile on the host: an INI file, or memory for tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/host/host_control.h"

namespace platform {
namespace host {
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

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

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The file as lines, without their "\n"; a "\r" before it stays in the line.
struct Lines {
  std::vector<std::string> lines;
  bool endsWithNewline = false;
};
Lines SplitLines(const std::string& text) {
  Lines out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find('\n', begin);
    if (newline == std::string::npos) {
      out.lines.push_back(text.substr(begin));
      return out;
    }
    out.lines.push_back(text.substr(begin, newline - begin));
    begin = newline + 1;
  }
  out.endsWithNewline = !text.empty();
  return out;
}

// The name of a "[Section]" line.
std::optional<std::string_view> SectionHeading(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key and the raw value of a "Key=Value" line.
std::optional<std::pair<std::string_view, std::string_view>> KeyLine(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return std::make_pair(key, Trim(line.substr(equals + 1)));
}

ProfileStore::Value ParseValue(std::string_view raw) {
  ProfileStore::Value value;
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    value.isText = true;
    value.text = Unescape(std::string(raw.substr(1, raw.size() - 2)));
  } else if (auto number = ParseNumber(std::string(raw))) {
    value.number = *number;
  } else {
    value.isText = true;  // anything else is text, so it never reads as a number
    value.text = std::string(raw);
  }
  return value;
}

// The values of the first section of the name; of each key its first line.
ProfileStore::Values ValuesOf(const std::vector<std::string>& lines, const std::string& section) {
  ProfileStore::Values values;
  bool inside = false, seen = false;
  for (const std::string& line : lines) {
    if (auto heading = SectionHeading(line)) {
      if (inside) break;
      inside = !seen && SameName(*heading, section);
      seen = seen || inside;
      continue;
    }
    if (!inside) continue;
    if (auto keyLine = KeyLine(line)) values.emplace(std::string(keyLine->first), ParseValue(keyLine->second));
  }
  return values;
}

std::string ValueLine(const std::string& key, const ProfileStore::Value& value) {
  if (value.isText) return key + "=\"" + Escape(value.text) + "\"";
  return key + "=" + std::to_string(static_cast<std::int32_t>(value.number));
}

// The file's text with the key's line changed, or added at the end of the
// section (after its last value), or the section added at the end of the file.
std::string WithValue(const std::string& text, const std::string& section, const std::string& key,
                      const ProfileStore::Value& value) {
  Lines file = SplitLines(text);
  std::vector<std::string>& lines = file.lines;
  const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
  const std::string newLine = ValueLine(key, value);
  std::size_t heading = lines.size();
  for (std::size_t i = 0; i < lines.size() && heading == lines.size(); ++i) {
    if (auto name = SectionHeading(lines[i]); name && SameName(*name, section)) heading = i;
  }
  std::size_t insertAt = lines.size();
  std::vector<std::string> added;
  if (heading == lines.size()) {
    added = {"[" + section + "]", newLine};
  } else {
    insertAt = heading + 1;
    for (std::size_t i = heading + 1; i < lines.size() && !SectionHeading(lines[i]); ++i) {
      auto keyLine = KeyLine(lines[i]);
      if (!keyLine) continue;
      if (SameName(keyLine->first, key)) {
        const bool cr = !lines[i].empty() && lines[i].back() == '\r';
        lines[i] = newLine + (cr ? "\r" : "");
        added.clear();
        insertAt = std::string::npos;
        break;
      }
      insertAt = i + 1;
    }
    if (insertAt != std::string::npos) added = {newLine};
  }
  if (insertAt != std::string::npos) {
    for (std::string& line : added) line += crlf ? "\r" : "";
    if (insertAt == lines.size()) file.endsWithNewline = true;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || file.endsWithNewline) out += '\n';
  }
  return out;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// A new file where there is none; never over anything already there.
bool CreateFile(const std::string& path, const std::string& bytes) {
  if (!MakeFolders(path)) return false;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  if (close(fd) != 0 || !written) {
    unlink(path.c_str());
    return false;
  }
  return true;
}

// Puts new contents in place of an existing file, at the end of any symbolic
// links: written beside the target and moved over it, so a failed write never
// leaves a half-written file behind. A file without write permission is left
// as it is.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return false;
  const std::string target = resolved;
  std::free(resolved);
  struct stat info;
  if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return false;
  const std::string temporary = target + ".tmp";
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  const mode_t mode = info.st_mode & 07777;
  int fd = open(temporary.c_str(), flags, mode);
  if (fd < 0 && errno == EEXIST) {
    // Left by a save that was interrupted: a plain file is ours to replace.
    struct stat old;
    if (lstat(temporary.c_str(), &old) == 0 && S_ISREG(old.st_mode) && unlink(temporary.c_str()) == 0) {
      fd = open(temporary.c_str(), flags, mode);
    }
  }
  if (fd < 0) return false;
  bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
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

void FileProfileStore::Warn(const std::string& why) {
  if (warned) return;
  warned = true;
  std::fprintf(stderr, "mirrowen2: the settings file %s %s; the defaults are used and the file is left as it is\n",
               path.c_str(), why.c_str());
}

// Reads the whole file, or says why it must be left alone. A FIFO, a device
// or a file of any size is never opened for reading, so nothing here blocks or
// reads without end.
FileProfileStore::FileState FileProfileStore::Load() {
  text.clear();
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      struct stat link;
      if (lstat(path.c_str(), &link) == 0) {
        Warn("is a symbolic link to nothing");
        return FileState::Unusable;
      }
      return FileState::Missing;
    }
    Warn(std::string("cannot be read (") + std::strerror(errno) + ")");
    return FileState::Unusable;
  }
  if (!S_ISREG(info.st_mode)) {
    Warn("is not a regular file");
    return FileState::Unusable;
  }
  if (info.st_size > kMaxBytes) {
    Warn("is larger than 64 KiB");
    return FileState::Unusable;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Warn(std::string("cannot be read (") + std::strerror(errno) + ")");
    return FileState::Unusable;
  }
  // What was opened may have been swapped in after the check.
  bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::string bytes;
  char buffer[8192];
  while (usable) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) usable = false;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (static_cast<long>(bytes.size()) > kMaxBytes) {
      close(fd);
      Warn("is larger than 64 KiB");
      return FileState::Unusable;
    }
  }
  close(fd);
  if (!usable) {
    Warn("cannot be read");
    return FileState::Unusable;
  }
  text = std::move(bytes);
  return FileState::Read;
}

const ProfileStore::Values& FileProfileStore::Read(const ProfileSection& where) {
  Load();
  values = ValuesOf(SplitLines(text).lines, where.section);
  return values;
}

const ProfileStore::Values& FileProfileStore::Open(const ProfileSection& where) {
  // Unlike the registry key on Windows, the file is not made for reading:
  // only a save of the settings writes it.
  return Read(where);
}

bool FileProfileStore::Write(const ProfileSection& where, const std::string& key, const Value& value) {
  switch (Load()) {
    case FileState::Unusable: return false;
    case FileState::Missing: return CreateFile(path, "[" + where.section + "]\n" + ValueLine(key, value) + "\n");
    case FileState::Read: break;
  }
  // A save that took the file past the bound would lose every setting at the next read.
  const std::string saved = WithValue(text, where.section, key, value);
  if (static_cast<long>(saved.size()) > kMaxBytes) return false;
  return ReplaceFile(path, saved);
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
