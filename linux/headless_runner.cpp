#include "linux/headless_runner.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/saver_app.h"
#include "settings/settings.h"
#include "engine/description.h"
#include "engine/pattern.h"
#include "linux/run_settings.h"
#include "platform/host/host_control.h"
#include "platform/host/png_writer.h"
#include "platform/host/device/soft_device.h"
#include "window/drawing_wnd.h"

namespace host = platform::host;

namespace {
constexpr platform::WindowHandle kPreviewHost = 0x7000;
constexpr std::uint32_t kEndStep = platform::msg::User + 1;  // ends the step in progress
constexpr std::int32_t kBusyReadMicroseconds = 250;

struct DescribeState {
  int wanted = 0;
  int made = 0;
};
DescribeState describeState;

std::string PaletteJson(const CDrawingWnd& window) {
  std::string json = "[";
  for (std::int32_t i = 0; i < window.ColorTableSize(); ++i) {
    const PaletteEntry& e = window.colorTable[i];
    json += (i ? ",[" : "[") + std::to_string(e.red) + "," + std::to_string(e.green) + "," +
            std::to_string(e.blue) + "]";
  }
  return json + "]";
}

void DescribePattern(CDrawingWnd& window, CPattern& pattern) {
  if (describeState.made >= describeState.wanted) return;
  ++describeState.made;
  CDescription line;
  line.Add("index", describeState.made);
  line.Add("kind", pattern.KindName());
  // A replacement counts the pattern before making it; the first paint after.
  line.Add("patternCount", window.patternCount == 0 ? 1u : window.patternCount);
  line.Add("seed", pattern.seed);
  line.Add("colorCount", window.colorCount);
  line.Add("directColor", window.directColor);
  line.Add("paletteDevice", window.paletteDevice);
  line.Add("animateColors", window.animateColors);
  line.Add("rampCount", window.rampCount);
  line.AddRaw("palette", PaletteJson(window));
  CDescription params;
  pattern.Describe(params);
  line.AddRaw("params", params.Text());
  std::cout << line.Text() << '\n';
  // Its drawing time is of no interest here: let the next paint replace it.
  host::AdvanceFakeClock(static_cast<std::int32_t>(std::min<std::uint32_t>(pattern.duration, 1u << 30)) + 1);
  if (describeState.made == describeState.wanted) platform::PostMessage(window.m_hWnd, kEndStep);
}

}  // namespace

int RunHeadless(CSaverApp& app, const HeadlessOptions& options) {
  ReadRunSettings(app, SettingsSource::File, options.settings);
  host::SetDisplay(options.depth == 8 ? host::DisplayKind::Palette8 : host::DisplayKind::Direct32, options.width,
                   options.height);
  app.random.Seed(options.seed ? *options.seed : host::ProcessSeed());

  // Simulated time: waits end at once, each clock read costs a microsecond. A
  // Speed of 0 or less never waits between frames, which would then come a
  // few microseconds apart: a simulated second would take minutes of drawing.
  // Such a run is drawn as a fast machine would draw it, reads costing a
  // quarter of a millisecond, so a frame (three reads) takes about one.
  host::UseSimulatedClock(0, app.settings->GetSpeed() > 0 ? 1 : kBusyReadMicroseconds);
  describeState = {options.describe, 0};
  if (options.describe > 0) CDrawingWnd::patternCreated = DescribePattern;

  // In saver mode a window of its own, as full-screen saving draws; in preview
  // mode a child of a stand-in for the display settings' preview pane.
  const platform::Rect area{0, 0, options.width, options.height};
  DrawingPlace place{.style = platform::style::Popup | platform::style::Visible, .area = area};
  if (!options.saverMode) {
    host::AddForeignWindow(kPreviewHost, area);
    place = {.parent = CWnd::FromHandle(kPreviewHost), .style = platform::style::Child | platform::style::Visible,
             .area = area};
  }
  if (!app.StartDrawing(options.saverMode ? ModeSaver : ModePreview, place)) {
    std::fprintf(stderr, "mirrowen2: the drawing window could not be created\n");
    return 1;
  }
  const platform::WindowHandle window = app.drawingWindow->m_hWnd;

  if (options.describe == 0) host::PostAtTime(options.milliseconds, window, kEndStep);
  for (;;) {
    if (options.describe > 0 ? describeState.made >= describeState.wanted
                             : host::FakeClockNow() >= options.milliseconds) {
      break;
    }
    if (host::PumpMessages(1) == 0) break;
  }

  int code = 0;
  if (!options.renderPath.empty()) {
    host::SoftDevice* device = host::WindowDevice(window);
    if (device == nullptr ||
        !host::WritePng(options.renderPath, device->Width(), device->Height(), device->ToRgb())) {
      std::fprintf(stderr, "mirrowen2: could not write %s\n", options.renderPath.c_str());
      code = 1;
    } else {
      std::fprintf(stderr, "mirrowen2: wrote %s (%dx%d, %d bits, %d simulated ms, %u patterns)\n",
                   options.renderPath.c_str(), device->Width(), device->Height(), options.depth,
                   host::FakeClockNow(), app.drawingWindow->patternCount);
    }
  }
  CDrawingWnd::patternCreated = nullptr;
  app.drawingWindow->DestroyWindow();
  EndRunSettings();
  return code;
}
