// Display-mode switching on Windows: the display settings, and DirectDraw.
#include <windows.h>
#include <ddraw.h>

#include "platform/display_mode.h"

namespace platform {

struct DisplaySettings::Record {
  DEVMODEA mode;
};

DisplaySettings::DisplaySettings() : record(std::make_unique<Record>()) {
  ZeroMemory(&record->mode, sizeof record->mode);
  record->mode.dmSize = sizeof record->mode;
  record->mode.dmDriverExtra = 0;
}

DisplaySettings::~DisplaySettings() = default;

bool DisplaySettings::ReadCurrent() {
  return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &record->mode) != FALSE;
}

void DisplaySettings::AskForEightBits() {
  record->mode.dmFields = DM_BITSPERPEL;
  record->mode.dmBitsPerPel = 8;
}

std::int32_t DisplaySettings::Test() { return ChangeDisplaySettingsA(&record->mode, CDS_TEST); }

std::int32_t DisplaySettings::Apply() { return ChangeDisplaySettingsA(&record->mode, 0); }

void RestoreRegistryDisplayMode() { ChangeDisplaySettingsA(nullptr, 0); }

struct DirectDrawDisplay::State {
  std::unique_ptr<SystemLibrary> library;
  IDirectDraw* object = nullptr;
};

DirectDrawDisplay::DirectDrawDisplay() : state(std::make_unique<State>()) {}

DirectDrawDisplay::~DirectDrawDisplay() {
  if (state->object != nullptr) state->object->Release();
  state->object = nullptr;
  state->library.reset();
}

bool DirectDrawDisplay::Create() {
  using CreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);
  auto library = std::make_unique<SystemLibrary>("ddraw.dll");
  if (!library->IsLoaded()) return false;
  auto create = library->FindFunction<CreateFunction>("DirectDrawCreate");
  if (create == nullptr) return false;
  IDirectDraw* object = nullptr;
  if (create(nullptr, &object, nullptr) != DD_OK || object == nullptr) return false;
  state->library = std::move(library);
  state->object = object;
  return true;
}

bool DirectDrawDisplay::GetDisplayMode(std::uint32_t& width, std::uint32_t& height, std::uint32_t& bitsPerPixel) {
  if (state->object == nullptr) return false;
  DDSURFACEDESC desc;
  ZeroMemory(&desc, sizeof desc);
  desc.dwSize = sizeof desc;
  if (state->object->GetDisplayMode(&desc) != DD_OK) return false;
  width = desc.dwWidth;
  height = desc.dwHeight;
  bitsPerPixel = desc.ddpfPixelFormat.dwRGBBitCount;
  return true;
}

bool DirectDrawDisplay::SetCooperativeLevel(WindowHandle window, std::uint32_t flags) {
  return state->object != nullptr &&
         state->object->SetCooperativeLevel(reinterpret_cast<HWND>(window), flags) == DD_OK;
}

bool DirectDrawDisplay::SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel) {
  return state->object != nullptr && state->object->SetDisplayMode(width, height, bitsPerPixel) == DD_OK;
}

bool DirectDrawDisplay::RestoreDisplayMode() {
  return state->object != nullptr && state->object->RestoreDisplayMode() == DD_OK;
}

}  // namespace platform
