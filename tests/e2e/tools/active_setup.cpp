// Test tool, run under Wine: does for one component what Windows' Active Setup
// does at a user's logon. When the machine's entry is installed and its
// Version is newer than the user's (or the user has none), it runs the
// entry's StubPath as a command line, waits for it, and notes the Version for
// the user. Prints "ran CODE" or "skipped".
//   active_setup.exe {GUID}
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
const char kComponents[] = "Software\\Microsoft\\Active Setup\\Installed Components\\";

std::string ReadText(HKEY root, const std::string& key, const char* name) {
  char value[2048] = "";
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, value,
                   &size) != ERROR_SUCCESS) {
    return "";
  }
  if (type != REG_EXPAND_SZ) return value;
  char expanded[4096] = "";
  ExpandEnvironmentStringsA(value, expanded, sizeof expanded);
  return expanded;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: active_setup.exe {GUID}\n");
    return 2;
  }
  const std::string key = std::string(kComponents) + argv[1];
  DWORD installed = 1;
  DWORD size = sizeof installed;
  RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "IsInstalled", RRF_RT_REG_DWORD, nullptr, &installed, &size);
  const std::string version = ReadText(HKEY_LOCAL_MACHINE, key, "Version");
  std::string command = ReadText(HKEY_LOCAL_MACHINE, key, "StubPath");
  if (installed == 0 || command.empty() || ReadText(HKEY_CURRENT_USER, key, "Version") == version) {
    std::printf("skipped\n");
    return 0;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("failed %lu\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  HKEY userKey;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &userKey, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueExA(userKey, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                   static_cast<DWORD>(version.size() + 1));
    RegCloseKey(userKey);
  }
  std::printf("ran %lu\n", code);
  return 0;
}
