#include "window/drawing_wnd.h"

#include "app/saver_app.h"
#include "engine/pattern.h"
#include "resources/resource.h"

std::string windowClassName;

CDrawingWnd::CDrawingWnd(bool autoDeleteObject)
    : autoDelete(autoDeleteObject),
      dc(nullptr),
      colorCount(0),
      previousPalette(0),
      patternCount(0),
      rampCount(0),
      width(800),
      height(600),
      paletteDevice(false),
      animateColors(false),
      firstBuild(true),
      cycleCountdown(0),
      fixedColors(0),
      cyclingColors(0),
      modeSwitched(false),
      restartPending(false) {}

CDrawingWnd::~CDrawingWnd() {
  delete dc;
  dc = nullptr;
  FreeColorTable();
  CColor::ForgetContext(this);
}

BEGIN_MESSAGE_MAP(CDrawingWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CDrawingWnd::CreateDrawingWindow(std::uint32_t extendedStyle, std::uint32_t style, const platform::Rect& rect,
                                      CWnd* parent) {
  if (windowClassName.empty()) {
    // The whole window is invalidated when its size changes; the cursor is invisible.
    windowClassName =
        platform::RegisterWindowClass(platform::style::ClassHRedraw | platform::style::ClassVRedraw, IDC_TRANSPARENT);
  }
  return CreateEx(extendedStyle, windowClassName,
                  style | platform::style::ClipSiblings | platform::style::ClipChildren, rect, parent);
}

int CDrawingWnd::OnCreate() {
  if (CWnd::OnCreate() == -1) return -1;
  auto* clientDc = new CClientDC(m_hWnd);
  if (clientDc->Handle() == 0) {
    delete clientDc;
    return -1;
  }
  dc = clientDc;
  SwitchDisplayMode();
  InitPalette();
  return 0;
}

void CDrawingWnd::OnSize(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  CWnd::OnSize(newWidth, newHeight);
}

void CDrawingWnd::OnPaint() {
  CWnd::OnPaint();  // begins and ends painting, which validates the window
  palette.UnrealizeObject();
  platform::GdiObject replaced = dc ? dc->SelectPalette(palette.Handle()) : 0;
  if (dc) dc->RealizePalette();

  // Between two steps the pattern can go; while a stop is requested it stays.
  if (restartPending && (currentPattern == nullptr || !currentPattern->IsStopRequested())) {
    restartPending = false;
    delete currentPattern;
    currentPattern = nullptr;
  }
  if (currentPattern == nullptr) {
    currentPattern = CreatePattern();
    if (currentPattern == nullptr) {
      // Nothing to draw with: end the run rather than show an empty window for ever.
      platform::PostQuitMessage(1);
      return;
    }
    ++patternCount;
    if (!currentPattern->IsStopRequested()) currentPattern->Clear();
  }
  if (!currentPattern->IsStopRequested()) {
    bool goOn = true;
    if (currentPattern->IsFinished()) goOn = ReplacePattern();
    if (goOn) {
      currentPattern->Step();
      if (!currentPattern->IsStopRequested()) Invalidate(true);
    }
  }
  if (replaced != 0 && dc != nullptr) dc->SelectPalette(replaced);
}

void CDrawingWnd::RestartDrawing() {
  restartPending = true;
  Invalidate(true);
}

void CDrawingWnd::OnDestroy() {
  if (currentPattern != nullptr) currentPattern->RequestStop(1);
  CWnd::OnDestroy();
  if (previousPalette != 0 && dc != nullptr) dc->SelectPalette(previousPalette);
  delete dc;  // releases the device context to the window
  dc = nullptr;
  FreeColorTable();
  RestoreDisplayMode();
}

void CDrawingWnd::PostNcDestroy() {
  if (autoDelete) delete this;
}

void CDrawingWnd::FreeColorTable() {
  delete[] colorTable;
  colorTable = nullptr;
  colorTableSize = 0;
}
