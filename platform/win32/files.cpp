#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {
// A file on disk of one name only, opened for writing at its end: never a
// device or a pipe (which may block), a link (opened as itself, not followed),
// a directory, or a file with more names (a hard link planted in a shared
// folder belongs elsewhere too, and is not ours to cut). Null for anything else.
HANDLE OpenOwnRegular(const std::string& path, DWORD disposition, bool truncate) {
  if (path.empty()) return nullptr;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool own = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                   (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
                   info.nNumberOfLinks <= 1;
  // Cut only once the file is known to be ours.
  if (!own || (truncate && (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
                            !SetEndOfFile(file)))) {
    CloseHandle(file);
    return nullptr;
  }
  SetFilePointer(file, 0, nullptr, FILE_END);
  return file;
}
}  // namespace

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Create(const std::string& path) {
  Close();
  handle_ = OpenOwnRegular(path, OPEN_ALWAYS, true);
  return IsOpen();
}

bool AppendFile::OpenExisting(const std::string& path) {
  Close();
  handle_ = OpenOwnRegular(path, OPEN_EXISTING, false);
  return IsOpen();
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
