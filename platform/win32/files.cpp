#include <windows.h>

#include "platform/platform.h"

namespace platform {

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Create(const std::string& path) {
  Close();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) handle_ = file;
  return IsOpen();
}

bool AppendFile::OpenExisting(const std::string& path) {
  Close();
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  SetFilePointer(file, 0, nullptr, FILE_END);
  handle_ = file;
  return true;
}

bool AppendFile::Write(const std::string& bytes) {
  if (handle_ == nullptr) return false;
  DWORD written = 0;
  return WriteFile(static_cast<HANDLE>(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr) &&
         written == bytes.size();
}

void AppendFile::Close() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

}  // namespace platform
