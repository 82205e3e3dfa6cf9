#include "window/drawing_wnd.h"

#include "engine/pattern.h"
#include "resources/resource.h"

std::string windowClassName;
CPattern* currentPattern = nullptr;

CDrawingWnd::CDrawingWnd(CRunContext& context, bool autoDeleteObject)
    : CPaletteWindow(context),
      autoDelete(autoDeleteObject),
      restartPending(false),
      colorSource(this) {
  width = 800;
  height = 600;
}

CDrawingWnd::~CDrawingWnd() {
  dc.reset();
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
  auto clientDc = std::make_unique<CClientDC>(m_hWnd);
  if (clientDc->Handle() == 0) return -1;
  dc = std::move(clientDc);
  SetUpColors();
  return 0;
}

void CDrawingWnd::SetUpColors() {
  SwitchDisplayMode();
  InitPalette();
}

void CDrawingWnd::StepDone() { Invalidate(true); }

CPattern*& CDrawingWnd::PatternSlot() { return currentPattern; }

bool CDrawingWnd::FrameMessageWaiting(platform::WindowHandle handle) { return platform::PeekMessageNoRemove(handle); }

void CDrawingWnd::FrameWait(platform::WindowHandle handle, std::int32_t milliseconds) {
  platform::WaitForMessage(handle, milliseconds);
}

void CDrawingWnd::OnSize(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  CWnd::OnSize(newWidth, newHeight);
}

void CDrawingWnd::OnPaint() {
  CWnd::OnPaint();  // begins and ends painting, which validates the window
  // Colours read the context of the window that paints; another window may
  // paint inside this one's frame wait and puts it back when it is done.
  const CColorContext* outerContext = CColor::CurrentContext();
  if (!colorSource->colorTable.empty()) CColor::SetContext(colorSource);
  DrawStep();
  CColor::SetContext(outerContext);
}

void CDrawingWnd::DrawStep() {
  CPalette& shown = colorSource->palette;
  shown.UnrealizeObject();
  platform::GdiObject replaced = dc ? dc->SelectPalette(shown.Handle()) : 0;
  if (dc) dc->RealizePalette();

  CPattern*& pattern = PatternSlot();
  // Between two steps the pattern can go; while a stop is requested it stays.
  if (restartPending && (pattern == nullptr || !pattern->IsStopRequested())) {
    restartPending = false;
    delete pattern;
    pattern = nullptr;
  }
  if (pattern == nullptr) {
    pattern = CreatePattern();
    if (pattern == nullptr) {
      // Nothing to draw with: end the run rather than show an empty window for ever.
      platform::PostQuitMessage(1);
      return;
    }
    ++patternCount;
    if (!pattern->IsStopRequested()) pattern->Clear();
  }
  if (!pattern->IsStopRequested()) {
    bool goOn = true;
    if (pattern->IsFinished()) goOn = ReplacePattern();
    if (goOn) {
      pattern->Step();
      if (!pattern->IsStopRequested()) StepDone();
    }
  }
  if (replaced != 0 && dc != nullptr) dc->SelectPalette(replaced);
}

void CDrawingWnd::RestartDrawing() {
  restartPending = true;
  Invalidate(true);
}

void CDrawingWnd::OnDestroy() {
  if (CPattern* pattern = PatternSlot()) pattern->RequestStop(1);
  CWnd::OnDestroy();
  if (previousPalette != 0 && dc != nullptr) dc->SelectPalette(previousPalette);
  dc.reset();  // releases the device context to the window
  FreeColorTable();
  RestoreDisplayMode();
}

void CDrawingWnd::PostNcDestroy() {
  if (autoDelete) delete this;
}
