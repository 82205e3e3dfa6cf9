// What a window of its own tells the desktop about itself: its class, its
// title, the process behind it and an icon the program draws.
#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace platform::host {

// WM_CLASS "mirrowen2"/"Mirrowen2", WM_NAME and _NET_WM_NAME "Mirrowen2",
// _NET_WM_PID with WM_CLIENT_MACHINE, and _NET_WM_ICON in a few sizes.
void SetWindowIdentity(_XDisplay* display, unsigned long window);

// The icon at size × size pixels, row by row, as 0xAARRGGBB: a small
// kaleidoscope of six mirrored strokes on a dark round face.
std::vector<std::uint32_t> DrawIcon(int size);

}  // namespace platform::host
