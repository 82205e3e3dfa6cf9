// What a drawing needs of the application that runs it: the generator every
// pattern and palette is seeded from, the user's settings, the machine speed
// factor, the trace switch, the run mode and the platform family.
#pragma once

#include <cstdint>

#include "engine/random.h"

class CSettings;

enum RunMode : std::int32_t {
  ModeNone = 0,
  ModeChangePassword = 1,
  ModePreview = 3,
  ModeConfigure = 4,
  ModeSaver = 5,
};

class CRunContext {
 public:
  virtual ~CRunContext() = default;
  virtual CRandom& Random() = 0;
  virtual const CSettings& Settings() const = 0;
  // The machine speed factor; read it once SpeedFactorKnown says it has been measured.
  virtual float SpeedFactor() const = 0;
  virtual bool SpeedFactorKnown() const = 0;
  virtual bool IsTraceEnabled() const = 0;
  virtual std::int32_t Mode() const = 0;
  // 0 Win32s, 1 the Windows 95 family, 2 the NT family.
  virtual std::int32_t GetPlatformId() = 0;
};
