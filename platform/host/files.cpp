#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/platform.h"

namespace platform {
namespace {
// A path made from an empty folder name: on Windows the root of the current
// drive, here the root of everything, where the program has no business.
bool InTheBareRoot(const std::string& path) { return path.rfind('/') == 0; }

// A regular file of one name only: a file with more links (a hard link
// planted in a shared folder) belongs elsewhere too, and is not ours to cut.
bool OwnRegular(const struct stat& info) { return S_ISREG(info.st_mode) && info.st_nlink <= 1; }

// Opens a regular file for writing without ever blocking (a FIFO) or following
// a link of either kind (a planted link in a shared folder); null for anything else.
std::FILE* OpenRegular(const std::string& path, int flags, bool truncate) {
  if (path.empty() || InTheBareRoot(path)) return nullptr;
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && !OwnRegular(info)) return nullptr;
  const int fd = open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (fstat(fd, &info) != 0 || !OwnRegular(info) || (truncate && ftruncate(fd, 0) != 0) ||
      lseek(fd, 0, SEEK_END) < 0) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
}
}  // namespace

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Create(const std::string& path) {
  Close();
  handle_ = OpenRegular(path, O_CREAT, true);
  return handle_ != nullptr;
}

bool AppendFile::OpenExisting(const std::string& path) {
  Close();
  // Without O_CREAT a missing file fails, as opening an existing one should.
  handle_ = OpenRegular(path, 0, false);
  return handle_ != nullptr;
}

bool AppendFile::Write(const std::string& bytes) {
  if (handle_ == nullptr) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(handle_)) == bytes.size();
}

void AppendFile::Close() {
  if (handle_ != nullptr) std::fclose(static_cast<std::FILE*>(handle_));
  handle_ = nullptr;
}

}  // namespace platform
