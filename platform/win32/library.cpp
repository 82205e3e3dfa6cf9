#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {

SystemLibrary::SystemLibrary(const char* fileName) {
  if (fileName == nullptr) return;
  // A full path into the system directory, so the current folder or the
  // program's folder can never supply the library.
  char folder[MAX_PATH];
  UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  std::string path(folder, length);
  if (path.back() != '\\') path += '\\';
  path += fileName;
  UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  module_ = LoadLibraryA(path.c_str());
  SetErrorMode(previousMode);
}

SystemLibrary::~SystemLibrary() {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
}

void* SystemLibrary::Find(const char* exportName) const {
  if (module_ == nullptr || exportName == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), exportName));
}

}  // namespace platform
