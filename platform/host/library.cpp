// System libraries on the host: fakes installed by tests, recorded as used.
#include "platform/host/host_control.h"

namespace platform {
namespace {
struct FakeLibrary {
  std::string fileName;
  std::map<std::string, void*> exports;
};
std::map<std::string, FakeLibrary>& Libraries() {
  static std::map<std::string, FakeLibrary> libraries;
  return libraries;
}
}  // namespace

SystemLibrary::SystemLibrary(const char* fileName) {
  auto found = Libraries().find(fileName ? fileName : "");
  std::string name = fileName ? fileName : "";
  if (found == Libraries().end()) {
    host::LibraryEvents().push_back({name, "load-failed"});
    return;
  }
  module_ = &found->second;
  host::LibraryEvents().push_back({name, "load"});
}

SystemLibrary::~SystemLibrary() {
  if (module_ != nullptr) {
    host::LibraryEvents().push_back({static_cast<FakeLibrary*>(module_)->fileName, "unload"});
  }
}

void* SystemLibrary::Find(const char* exportName) const {
  if (module_ == nullptr || exportName == nullptr) return nullptr;
  auto* library = static_cast<FakeLibrary*>(module_);
  host::LibraryEvents().push_back({library->fileName, std::string("find ") + exportName});
  auto found = library->exports.find(exportName);
  return found == library->exports.end() ? nullptr : found->second;
}

namespace host {
void InstallFakeLibrary(const std::string& fileName, std::map<std::string, void*> exports) {
  Libraries()[fileName] = FakeLibrary{fileName, std::move(exports)};
}
void RemoveFakeLibraries() { Libraries().clear(); }
std::vector<LibraryEvent>& LibraryEvents() {
  static std::vector<LibraryEvent> events;
  return events;
}
}  // namespace host
}  // namespace platform
