// System libraries on the host: fakes installed by tests, recorded as used
// while a test records.
#include "platform/host/test_control.h"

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
void Note(host::LibraryEvent event) {
  if (host::IsRecordingCalls()) host::LibraryEvents().push_back(std::move(event));
}

std::vector<host::PasswordChangeCall>& PasswordChanges() {
  static std::vector<host::PasswordChangeCall> calls;
  return calls;
}
// The password change as MPR.DLL exports it: it keeps what it was asked and
// reports success.
std::uint32_t MW_SYSAPI FakePasswordChange(const char* provider, WindowHandle owner, std::uint32_t reserved1,
                                           std::uint32_t reserved2) {
  PasswordChanges().push_back({provider ? provider : "", owner, reserved1, reserved2});
  return 0;
}
}  // namespace

SystemLibrary::SystemLibrary(const char* fileName) {
  auto found = Libraries().find(fileName ? fileName : "");
  std::string name = fileName ? fileName : "";
  if (found == Libraries().end()) {
    Note({name, "load-failed"});
    return;
  }
  module_ = &found->second;
  Note({name, "load"});
}

SystemLibrary::~SystemLibrary() {
  if (module_ != nullptr) {
    Note({static_cast<FakeLibrary*>(module_)->fileName, "unload"});
  }
}

void* SystemLibrary::Find(const char* exportName) const {
  if (module_ == nullptr || exportName == nullptr) return nullptr;
  auto* library = static_cast<FakeLibrary*>(module_);
  Note({library->fileName, std::string("find ") + exportName});
  auto found = library->exports.find(exportName);
  return found == library->exports.end() ? nullptr : found->second;
}

namespace host {
void InstallFakeLibrary(const std::string& fileName, std::map<std::string, void*> exports) {
  Libraries()[fileName] = FakeLibrary{fileName, std::move(exports)};
}
void RemoveFakeLibraries() {
  Libraries().clear();
  PasswordChanges().clear();
}
void InstallFakePasswordChange(const std::string& exportName) {
  PasswordChanges().clear();
  InstallFakeLibrary("MPR.DLL", {{exportName, reinterpret_cast<void*>(&FakePasswordChange)}});
}
std::vector<PasswordChangeCall>& PasswordChangeCalls() { return PasswordChanges(); }
std::vector<LibraryEvent>& LibraryEvents() {
  static std::vector<LibraryEvent> events;
  return events;
}
}  // namespace host
}  // namespace platform
