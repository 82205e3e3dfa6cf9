// Choosing the next pattern and putting it in place of the finished one.
#include <new>

#include "settings/settings.h"
#include "patterns/scribble.h"
#include "patterns/spiral.h"
#include "patterns/spiro.h"
#include "window/drawing_wnd.h"

void (*CDrawingWnd::patternCreated)(CDrawingWnd&, CPattern&) = nullptr;
void (*CDrawingWnd::frameDrawn)() = nullptr;

CPattern* CDrawingWnd::CreatePattern() {
  // The selection's draw happens on every call, whether or not it is used.
  const float x = static_cast<float>(context.Random().Real());
  CPattern* pattern = nullptr;
  // The first pattern of a window is a scribble; later, seven in ten are
  // scribbles, one in ten a spiral and two in ten spiros.
  if (patternCount <= 1 || x < 0.7) {
    pattern = new (std::nothrow) CScribble(*this);
  } else if (x < 0.8) {
    pattern = new (std::nothrow) CSpiral(*this);
  } else {
    pattern = new (std::nothrow) CSpiro(*this);
  }
  if (pattern != nullptr && patternCreated != nullptr) patternCreated(*this, *pattern);
  return pattern;
}

bool CDrawingWnd::ReplacePattern() {
  ++patternCount;
  BuildPalette(colorCount);
  CPattern*& pattern = PatternSlot();
  // The window went away during the morph: leave everything as it is.
  if (pattern->IsStopRequested()) return false;
  if (dc) dc->RealizePalette();
  delete pattern;
  pattern = CreatePattern();
  if (pattern == nullptr) {
    platform::PostQuitMessage(1);
    return false;
  }
  float y = static_cast<float>(pattern->random.Real());
  if (context.Settings().GetClearScreen() / 100.0 > y) pattern->Clear();
  return true;
}
