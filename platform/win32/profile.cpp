// The per-user profile in the registry: HKEY_CURRENT_USER\Software\<company>\<application>\<section>.
#include <windows.h>

#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {
std::string KeyPath(const ProfileSection& where) {
  std::string path = "Software\\";
  if (!where.company.empty()) path += where.company + "\\";
  return path + where.application + "\\" + where.section;
}

// Opens the section, creating it where it is missing.
HKEY OpenSection(const ProfileSection& where, REGSAM access) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(where).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}
}  // namespace

std::optional<std::uint32_t> ProfileReadInt(const ProfileSection& where, const std::string& key) {
  HKEY section = OpenSection(where, KEY_READ);
  if (section == nullptr) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof value;
  LONG result = RegQueryValueExA(section, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(section);
  if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::string> ProfileReadString(const ProfileSection& where, const std::string& key) {
  HKEY section = OpenSection(where, KEY_READ);
  if (section == nullptr) return std::nullopt;
  std::optional<std::string> text;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(section, key.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // One extra byte: a stored text need not end in a zero.
    std::vector<char> buffer(size + 1, '\0');
    DWORD read = size;
    if (RegQueryValueExA(section, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
      text = std::string(buffer.data());
    }
  }
  RegCloseKey(section);
  return text;
}

bool ProfileWriteInt(const ProfileSection& where, const std::string& key, std::uint32_t value) {
  HKEY section = OpenSection(where, KEY_WRITE);
  if (section == nullptr) return false;
  DWORD data = value;
  LONG result = RegSetValueExA(section, key.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(section);
  return result == ERROR_SUCCESS;
}

}  // namespace platform
