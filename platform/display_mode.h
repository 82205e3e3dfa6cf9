// The calls that switch the display to 256 colours and back: the display
// settings of the NT family, and DirectDraw on the Windows 95 family.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace platform {

// ---- NT family: display settings ----
// The current settings of the primary display, held for a change.
class DisplaySettings {
 public:
  DisplaySettings();
  ~DisplaySettings();
  DisplaySettings(const DisplaySettings&) = delete;
  DisplaySettings& operator=(const DisplaySettings&) = delete;

  // Fills the record with the current settings; false when they cannot be read.
  bool ReadCurrent();
  // Asks for 8 bits per pixel alone, keeping resolution and refresh rate.
  void AskForEightBits();
  // Results are the system's DISP_CHANGE codes; 0 is success.
  std::int32_t Test();
  // Makes the change for this session only, without writing it to the registry.
  std::int32_t Apply();

 private:
  struct Record;
  std::unique_ptr<Record> record;
};
// Puts the display back into the mode stored in the registry.
void RestoreRegistryDisplayMode();

// ---- Windows 95 family: DirectDraw, loaded at run time ----
class DirectDrawDisplay {
 public:
  DirectDrawDisplay();
  ~DirectDrawDisplay();  // releases the object, then frees the library
  DirectDrawDisplay(const DirectDrawDisplay&) = delete;
  DirectDrawDisplay& operator=(const DirectDrawDisplay&) = delete;

  // Loads "ddraw.dll" from the system directory and creates the object for
  // the primary display. False when any of that fails; nothing is held then.
  bool Create();
  // The current mode; false on failure.
  bool GetDisplayMode(std::uint32_t& width, std::uint32_t& height, std::uint32_t& bitsPerPixel);
  bool SetCooperativeLevel(WindowHandle window, std::uint32_t flags);
  bool SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
  bool RestoreDisplayMode();

  static constexpr std::uint32_t kFullScreenExclusive = 0x11;  // DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE
  static constexpr std::uint32_t kNormal = 0x08;               // DDSCL_NORMAL

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace platform
