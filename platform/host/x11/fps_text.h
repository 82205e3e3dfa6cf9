// The lettering of the frame-rate figure: white on a black box, in the face the
// stock hacks letter theirs with (a bold monospace one through Xft, smoothed),
// and in a core font where Xft finds no face or on a colormap display whose
// cells the program holds.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

class FpsText {
 public:
  explicit FpsText(::Display* display);
  ~FpsText();
  FpsText(const FpsText&) = delete;
  FpsText& operator=(const FpsText&) = delete;

  // The pixels of black and white.
  struct Greys {
    unsigned long black, white;
  };
  // Draws the lines, the last at the bottom, in a box at the bottom left of
  // the area (left, top, width, height) of the window. The box is as large
  // as the largest lines yet, so smaller ones cover all of the last. On a
  // colormap display whose cells the program holds, cells gives its black
  // and white; elsewhere they are allocated in the window's colormap.
  void Draw(Window window, int left, int top, int height, const std::vector<std::string>& lines,
            const std::optional<Greys>& cells);

 private:
  struct Face;
  bool Open(Window window, const std::optional<Greys>& cells);
  int Width(const std::string& line) const;
  void DrawLine(Window window, int x, int baseline, const std::string& line);

  ::Display* display;
  std::unique_ptr<Face> face;
  bool tried = false;
  GC gc = nullptr;
  int boxWidth = 0, boxHeight = 0;
};

}  // namespace platform::host
