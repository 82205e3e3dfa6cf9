// The browser calls of the page. The canvas work itself is in presenter.js,
// which the build puts into the generated script.
#include "platform/web/page.h"

#include <emscripten.h>

#include "platform/host/device/screen_convert.h"

namespace {
// clang-format off
EM_JS(int, mw_query_length, (), { return lengthBytesUTF8(location.search.substring(1)); });
EM_JS(void, mw_query_copy, (char* buffer, int size), { stringToUTF8(location.search.substring(1), buffer, size); });
EM_JS(void, mw_console_warning, (const char* text), { console.warn(UTF8ToString(text)); });
EM_JS(int, mw_window_width, (), { return Math.max(1, Math.round(window.innerWidth * (window.devicePixelRatio || 1))); });
EM_JS(int, mw_window_height, (), { return Math.max(1, Math.round(window.innerHeight * (window.devicePixelRatio || 1))); });
EM_JS(void, mw_mark_page, (const char* state), { mwMarkPage(UTF8ToString(state)); });
EM_JS(int, mw_start_view, (int only2d), { return mwStartView(only2d); });
EM_JS(int, mw_resize_view, (int width, int height, int exactSize), { return mwResizeView(width, height, exactSize); });
EM_JS(void, mw_upload_palette, (const void* rgb), { mwUploadPalette(rgb); });
EM_JS(void, mw_upload_pixels, (const void* pixels, int bytesPerPixel, int left, int top, int right, int bottom),
      { mwUploadPixels(pixels, bytesPerPixel, left, top, right, bottom); });
EM_JS(void, mw_put_picture, (const void* rgba, int left, int top, int right, int bottom),
      { mwPutPicture(rgba, left, top, right, bottom); });
EM_JS(void, mw_shown, (int paletteChanged, int paletteOnly), { mwShown(paletteChanged, paletteOnly); });
// clang-format on

static_assert(sizeof(platform::host::SoftDevice::Rgb) == 3, "the palette is sent as 768 bytes");

// 0xAABBGGRR words: the 2D canvas's bytes red, green, blue, alpha, opaque.
platform::host::ScreenFormat CanvasFormat() {
  platform::host::ScreenFormat format = platform::host::PackedFormat(0xFF, 0xFF00, 0xFF0000, 4);
  for (std::uint32_t& bits : format.red) bits |= 0xFF000000u;
  return format;
}
}  // namespace

namespace platform::web {

std::string PageQuery() {
  const int length = mw_query_length();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  mw_query_copy(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void ConsoleWarning(const std::string& text) { mw_console_warning(text.c_str()); }

PixelSize WindowPixels() { return {mw_window_width(), mw_window_height()}; }

double RealMilliseconds() { return emscripten_get_now(); }

void Sleep(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds > 0 ? milliseconds : 0)); }

void MarkPage(const std::string& state) { mw_mark_page(state.c_str()); }

CanvasPresenter::CanvasPresenter(bool only2d, bool exactSize)
    : kind(mw_start_view(only2d ? 1 : 0) ? Kind::WebGl2 : Kind::Canvas2d), exactSize(exactSize) {}

void CanvasPresenter::Present(host::SoftDevice& device, bool everything) {
  using host::SoftDevice;
  if (device.Width() != width || device.Height() != height) {
    width = device.Width();
    height = device.Height();
    if (!mw_resize_view(width, height, exactSize ? 1 : 0)) kind = Kind::Canvas2d;
    if (kind == Kind::Canvas2d) picture.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    everything = true;
  }
  if (!everything && presentedOnce && device.ChangeCount() == presentedChanges) return;
  presentedOnce = true;
  presentedChanges = device.ChangeCount();
  Rect area = device.TakeChangedArea();
  const bool paletteChanged = device.TakePaletteChanged();
  const bool paletteDevice = device.GetKind() == SoftDevice::Kind::Palette8;
  if (everything) area = {0, 0, width, height};
  const bool drawn = area.left < area.right && area.top < area.bottom;
  if (width == 0 || height == 0) return;

  if (kind == Kind::WebGl2) {
    if (paletteDevice && (paletteChanged || everything)) mw_upload_palette(device.SlotColors().data());
    if (drawn) {
      if (paletteDevice) {
        mw_upload_pixels(device.Slots(), 1, area.left, area.top, area.right, area.bottom);
      } else {
        mw_upload_pixels(device.Words(), 4, area.left, area.top, area.right, area.bottom);
      }
    }
  } else {
    // A palette step recolours pixels anywhere: all of them are converted again.
    if (paletteDevice && paletteChanged) area = {0, 0, width, height};
    if (area.left >= area.right || area.top >= area.bottom) return;
    static const host::ScreenFormat format = CanvasFormat();
    host::ConvertToScreen(device, area, format, reinterpret_cast<std::uint8_t*>(picture.data()), width * 4);
    mw_put_picture(picture.data(), area.left, area.top, area.right, area.bottom);
  }
  mw_shown(paletteDevice && paletteChanged ? 1 : 0, paletteDevice && paletteChanged && !drawn ? 1 : 0);
}

}  // namespace platform::web
