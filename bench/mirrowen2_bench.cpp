// Speed figures of the host drawing path: the software device's lines and
// curves beside cairo and a bare loop, the conversion a presenter makes, and
// the renderer's costliest figures. Run by scripts/bench, which turns the
// figures into one table.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/color.h"
#include "engine/segment_drawer.h"
#include "patterns/scribble.h"
#include "platform/host/test_control.h"
#include "platform/host/device/screen_convert.h"
#include "platform/host/device/soft_device.h"
#include "tests/test_world.h"
#include "window/drawing_wnd.h"

namespace {
namespace host = platform::host;
using Device = host::SoftDevice;
using platform::Point;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr std::size_t kShapes = 4096;  // a power of two, cycled through
constexpr std::uint32_t kColorref = 0x3080F0;  // some colour that is not a static one
constexpr double kPi = 3.14159265358979323846;

struct Line {
  int x1, y1, x2, y2;
};
struct Curve {
  Point p[4];
};

// Lines of the given length in random directions, wholly on the surface.
std::vector<Line> MakeLines(int length) {
  std::mt19937 random(1234 + length);
  std::uniform_real_distribution<double> angle(0, 2 * kPi);
  std::uniform_int_distribution<int> x(length + 1, kWidth - length - 2), y(length + 1, kHeight - length - 2);
  std::vector<Line> lines(kShapes);
  for (Line& line : lines) {
    double a = angle(random);
    line.x1 = x(random);
    line.y1 = y(random);
    line.x2 = line.x1 + static_cast<int>(std::lround(length * std::cos(a)));
    line.y2 = line.y1 + static_cast<int>(std::lround(length * std::sin(a)));
  }
  return lines;
}

double CubicAt(const double p[4], double t) {
  double s = 1 - t;
  return s * s * s * p[0] + 3 * s * s * t * p[1] + 3 * s * t * t * p[2] + t * t * t * p[3];
}

double CurveLength(const Curve& c) {
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = c.p[i].x;
    y[i] = c.p[i].y;
  }
  double length = 0, lastX = x[0], lastY = y[0];
  for (int i = 1; i <= 200; ++i) {
    double nx = CubicAt(x, i / 200.0), ny = CubicAt(y, i / 200.0);
    length += std::hypot(nx - lastX, ny - lastY);
    lastX = nx;
    lastY = ny;
  }
  return length;
}

// Curves of about 100 pixels: ends 84 apart, controls up to 54 off the ends.
std::vector<Curve> MakeCurves(double* meanLength) {
  std::mt19937 random(99);
  std::uniform_real_distribution<double> angle(0, 2 * kPi), reach(12, 54);
  std::uniform_int_distribution<int> x(200, kWidth - 200), y(200, kHeight - 200);
  std::vector<Curve> curves(kShapes);
  double total = 0;
  for (Curve& c : curves) {
    double a = angle(random);
    c.p[0] = {x(random), y(random)};
    c.p[3] = {c.p[0].x + static_cast<int>(std::lround(84 * std::cos(a))),
              c.p[0].y + static_cast<int>(std::lround(84 * std::sin(a)))};
    for (int i : {1, 2}) {
      const Point& end = i == 1 ? c.p[0] : c.p[3];
      double b = angle(random), r = reach(random);
      c.p[i] = {end.x + static_cast<int>(std::lround(r * std::cos(b))),
                end.y + static_cast<int>(std::lround(r * std::sin(b)))};
    }
    total += CurveLength(c);
  }
  *meanLength = total / curves.size();
  return curves;
}

const std::vector<Line>& LinesOf(int length) {
  static const std::vector<Line> short30 = MakeLines(30), long300 = MakeLines(300);
  return length == 30 ? short30 : long300;
}
double curveLength = 0;
const std::vector<Curve>& Curves() {
  static const std::vector<Curve> curves = MakeCurves(&curveLength);
  return curves;
}

void CountSegments(benchmark::State& state) { state.SetItemsProcessed(state.iterations()); }

// ---- The software device ----

// A device with a realised palette, its pixels drawn in a palette entry, as the
// renderer draws on an 8-bit display; or a true-colour one in a plain colour.
std::unique_ptr<Device> MakeDevice(Device::Kind kind, int width = kWidth, int height = kHeight) {
  auto device = std::make_unique<Device>(width, height, kind);
  std::vector<platform::PaletteEntry> entries(236);
  for (int i = 0; i < 236; ++i) {
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                  platform::kPaletteReserved};
  }
  device->SelectPalette(device->CreatePalette(entries.data(), 236));
  device->RealizePalette();
  return device;
}
std::uint32_t ColorFor(Device::Kind kind) { return kind == Device::Kind::Palette8 ? 0x01000000u | 77 : kColorref; }

void SoftLine(benchmark::State& state, Device::Kind kind) {
  auto device = MakeDevice(kind);
  const std::vector<Line>& lines = LinesOf(static_cast<int>(state.range(0)));
  const std::uint32_t color = ColorFor(kind);
  std::size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i++ & (kShapes - 1)];
    device->Line(l.x1, l.y1, l.x2, l.y2, color);
  }
  benchmark::DoNotOptimize(device->ChangeCount());
  CountSegments(state);
}
void BM_SoftLine32(benchmark::State& state) { SoftLine(state, Device::Kind::Direct32); }
void BM_SoftLine8(benchmark::State& state) { SoftLine(state, Device::Kind::Palette8); }
BENCHMARK(BM_SoftLine32)->Arg(30)->Arg(300);
BENCHMARK(BM_SoftLine8)->Arg(30)->Arg(300);

void SoftCurve(benchmark::State& state, Device::Kind kind) {
  auto device = MakeDevice(kind);
  const std::vector<Curve>& curves = Curves();
  const std::uint32_t color = ColorFor(kind);
  std::size_t i = 0;
  for (auto _ : state) device->Bezier(curves[i++ & (kShapes - 1)].p, color);
  benchmark::DoNotOptimize(device->ChangeCount());
  CountSegments(state);
  state.counters["length"] = curveLength;
}
void BM_SoftCurve32(benchmark::State& state) { SoftCurve(state, Device::Kind::Direct32); }
void BM_SoftCurve8(benchmark::State& state) { SoftCurve(state, Device::Kind::Palette8); }
BENCHMARK(BM_SoftCurve32)->Arg(100);
BENCHMARK(BM_SoftCurve8)->Arg(100);

// ---- cairo, antialiasing off, one stroke a segment as the device is asked ----

struct Cairo {
  Cairo() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.94, 0.5, 0.19);
  }
  ~Cairo() {
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

void BM_CairoLine(benchmark::State& state) {
  Cairo cairo;
  const std::vector<Line>& lines = LinesOf(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i++ & (kShapes - 1)];
    // Through pixel centres, so that a one-pixel pen covers one pixel across.
    cairo_move_to(cairo.cr, l.x1 + 0.5, l.y1 + 0.5);
    cairo_line_to(cairo.cr, l.x2 + 0.5, l.y2 + 0.5);
    cairo_stroke(cairo.cr);
  }
  CountSegments(state);
}
BENCHMARK(BM_CairoLine)->Arg(30)->Arg(300);

void BM_CairoCurve(benchmark::State& state) {
  Cairo cairo;
  const std::vector<Curve>& curves = Curves();
  std::size_t i = 0;
  for (auto _ : state) {
    const Point* p = curves[i++ & (kShapes - 1)].p;
    cairo_move_to(cairo.cr, p[0].x + 0.5, p[0].y + 0.5);
    cairo_curve_to(cairo.cr, p[1].x + 0.5, p[1].y + 0.5, p[2].x + 0.5, p[2].y + 0.5, p[3].x + 0.5, p[3].y + 0.5);
    cairo_stroke(cairo.cr);
  }
  CountSegments(state);
}
BENCHMARK(BM_CairoCurve)->Arg(100);

// ---- A bare Bresenham loop into a plain buffer: no clipping, no colours ----

void BareLine(std::uint32_t* buffer, int stride, int x1, int y1, int x2, int y2, std::uint32_t pixel) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const std::ptrdiff_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? stride : -stride;
  std::uint32_t* p = buffer + static_cast<std::ptrdiff_t>(y1) * stride + x1;
  const bool xMajor = dx > dy;
  const int n = xMajor ? dx : dy, m = xMajor ? dy : dx;
  const std::ptrdiff_t major = xMajor ? sx : sy, minor = xMajor ? sy : sx;
  int error = 2 * m - n;
  for (int i = 0; i < n; ++i) {  // up to but not including the end point
    *p = pixel;
    if (error > 0) {
      p += minor;
      error -= 2 * n;
    }
    error += 2 * m;
    p += major;
  }
}

void BM_BareLine(benchmark::State& state) {
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
  const std::vector<Line>& lines = LinesOf(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const Line& l = lines[i++ & (kShapes - 1)];
    BareLine(buffer.data(), kWidth, l.x1, l.y1, l.x2, l.y2, kColorref);
  }
  benchmark::DoNotOptimize(buffer.data());
  CountSegments(state);
}
BENCHMARK(BM_BareLine)->Arg(30)->Arg(300);

// The same curves, cut into pieces as the device cuts them, with the bare loop.
void BM_BareCurve(benchmark::State& state) {
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
  const std::vector<Curve>& curves = Curves();
  std::size_t i = 0;
  for (auto _ : state) {
    const Point* p = curves[i++ & (kShapes - 1)].p;
    double x[4], y[4];
    for (int k = 0; k < 4; ++k) {
      x[k] = p[k].x;
      y[k] = p[k].y;
    }
    double a = std::hypot(x[0] - 2 * x[1] + x[2], y[0] - 2 * y[1] + y[2]);
    double b = std::hypot(x[1] - 2 * x[2] + x[3], y[1] - 2 * y[2] + y[3]);
    int pieces = std::max(1, static_cast<int>(std::ceil(std::sqrt(1.5 * std::max(a, b)))));
    int lastX = p[0].x, lastY = p[0].y;
    for (int k = 1; k <= pieces; ++k) {
      double t = static_cast<double>(k) / pieces;
      int nx = k == pieces ? p[3].x : static_cast<int>(std::floor(CubicAt(x, t) + 0.5));
      int ny = k == pieces ? p[3].y : static_cast<int>(std::floor(CubicAt(y, t) + 0.5));
      BareLine(buffer.data(), kWidth, lastX, lastY, nx, ny, kColorref);
      lastX = nx;
      lastY = ny;
    }
  }
  benchmark::DoNotOptimize(buffer.data());
  CountSegments(state);
}
BENCHMARK(BM_BareCurve)->Arg(100);

// ---- The screen conversion ----

void FillRandomly(Device& device) {
  std::mt19937 random(3);
  std::vector<std::uint32_t> row(device.Width());
  for (int y = 0; y < device.Height(); ++y) {
    for (int x = 0; x < device.Width(); ++x) {
      std::uint32_t value = random();
      std::uint32_t color = device.GetKind() == Device::Kind::Palette8 ? 0x01000000u | (value % 236) : value & 0xFFFFFF;
      device.SetPixel(x, y, color);
    }
  }
}

void SetPixelsProcessed(benchmark::State& state, int width, int height) {
  const std::int64_t pixels = std::int64_t{width} * height;
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 4);
}

// A full conversion after a palette change, as a presenter makes it when the
// colours cycle; on a true-colour device a full conversion.
void Convert(benchmark::State& state, Device::Kind kind) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto device = MakeDevice(kind, width, height);
  FillRandomly(*device);
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * height);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    const platform::PaletteEntry entry{++shade, 0, 0, platform::kPaletteReserved};
    device->AnimatePalette(device->SelectedPalette(), 5, 1, &entry);
    platform::Rect area = device->TakeChangedArea();
    if (device->TakePaletteChanged() || kind == Device::Kind::Direct32) area = {0, 0, width, height};
    host::ConvertToScreen(*device, area, screen.data(), width);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(screen.data());
  SetPixelsProcessed(state, width, height);
}
void BM_Convert8(benchmark::State& state) { Convert(state, Device::Kind::Palette8); }
void BM_Convert32(benchmark::State& state) { Convert(state, Device::Kind::Direct32); }
BENCHMARK(BM_Convert8)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert32)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// What a presenter costs when it goes through ToRgb and packs the words itself.
void BM_ToRgbAndPack8(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto device = MakeDevice(Device::Kind::Palette8, width, height);
  FillRandomly(*device);
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * height);
  for (auto _ : state) {
    const std::vector<std::uint8_t> rgb = device->ToRgb();
    for (std::size_t i = 0, n = screen.size(); i < n; ++i) {
      screen[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(screen.data());
  SetPixelsProcessed(state, width, height);
}
BENCHMARK(BM_ToRgbAndPack8)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::size_t words = static_cast<std::size_t>(width) * height;
  std::vector<std::uint32_t> from(words, 0x12345678), to(words);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), words * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(to.data());
  SetPixelsProcessed(state, width, height);
}
BENCHMARK(BM_Memcpy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// ---- DrawFigure on a drawing window of the host ----

// A preview-mode drawing window of 1920 by 1080 on the host's display, opened
// in the test world as the window tests open theirs.
class FigureBench {
 public:
  explicit FigureBench(host::DisplayKind kind) : world(profile) {
    host::RecordCalls(false);  // nothing kept of the calls, as in the shipped program
    window = world.Open({kind, kWidth, kHeight, ModePreview, Place::PreviewChild, 11, SimulatedClock{0, 1}});
    if (window != nullptr) pattern = std::make_unique<CScribble>(*window);
  }

  host::MemoryProfileStore profile;
  TestWorld world;
  CDrawingWnd* window = nullptr;
  std::unique_ptr<CScribble> pattern;  // ends before the world, members ending in reverse order
};

enum class Figure { Rotes64Lines, Rotes64Curves, Rotes64Hexagons, Web12 };

void Configure(CScribble& p, Figure figure) {
  p.reflect = p.joinScaled = p.joinUnitFirst = p.joinZigzag = false;
  p.shapeMode = false;
  p.shapeSides = 1;
  p.shapeSpin = p.shapeAngle = 0.0f;
  p.tilesX = p.tilesY = 4;
  p.tileOverlapX = p.tileOverlapY = 0.0f;
  p.colorStyle1 = p.colorStyle2 = 0;
  p.webMode = false;
  p.webCount = 1;
  p.joinNext = false;
  p.rotes = 64;
  p.segmentDrawer = std::make_unique<CLineDrawer>();
  switch (figure) {
    case Figure::Rotes64Lines:
      break;
    case Figure::Rotes64Curves:
      p.segmentDrawer = std::make_unique<CCurveDrawer>();
      break;
    case Figure::Rotes64Hexagons:
      p.shapeMode = true;
      p.shapeSides = 6;
      p.shapeRadiusX = p.shapeRadiusY = 0.1f;
      break;
    case Figure::Web12:
      p.rotes = p.webCount = 12;
      p.webMode = p.joinNext = true;
      break;
  }
}

int SegmentsOf(const CScribble& p) { return p.rotes * p.webCount * p.shapeSides * p.tilesX * p.tilesY; }

void DrawFigure(benchmark::State& state, Figure figure, host::DisplayKind kind) {
  FigureBench bench(kind);
  if (bench.pattern == nullptr) {
    state.SkipWithError("the drawing window could not be created");
    return;
  }
  CScribble& p = *bench.pattern;
  Configure(p, figure);
  std::mt19937 random(8);
  std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
  std::vector<float> points(4 * 256);
  for (float& v : points) v = coordinate(random);
  const CColor color = CColor::FromIndex(42);
  std::size_t i = 0;
  for (auto _ : state) {
    const float* q = &points[4 * (i++ & 255)];
    p.DrawFigure(q[0], q[1], q[2], q[3], 0.3f, -0.4f, -0.6f, 0.5f, color, true);
  }
  state.SetItemsProcessed(state.iterations() * SegmentsOf(p));
  state.counters["segments"] = SegmentsOf(p);
}
#define FIGURE_BENCH(NAME, FIGURE)                                                                      \
  void BM_DrawFigure32_##NAME(benchmark::State& s) { DrawFigure(s, FIGURE, host::DisplayKind::Direct32); } \
  void BM_DrawFigure8_##NAME(benchmark::State& s) { DrawFigure(s, FIGURE, host::DisplayKind::Palette8); }  \
  BENCHMARK(BM_DrawFigure32_##NAME)->Unit(benchmark::kMicrosecond);                                    \
  BENCHMARK(BM_DrawFigure8_##NAME)->Unit(benchmark::kMicrosecond)
FIGURE_BENCH(Rotes64Lines, Figure::Rotes64Lines);
FIGURE_BENCH(Rotes64Curves, Figure::Rotes64Curves);
FIGURE_BENCH(Rotes64Hexagons, Figure::Rotes64Hexagons);
FIGURE_BENCH(Web12, Figure::Web12);

}  // namespace

BENCHMARK_MAIN();
