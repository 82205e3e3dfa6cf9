#include <cstdio>

#include "platform/platform.h"

namespace platform {

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Create(const std::string& path) {
  Close();
  handle_ = std::fopen(path.c_str(), "wb");
  return handle_ != nullptr;
}

bool AppendFile::OpenExisting(const std::string& path) {
  Close();
  // "r+" fails for a missing file, as opening an existing one should.
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file != nullptr && std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    file = nullptr;
  }
  handle_ = file;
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
