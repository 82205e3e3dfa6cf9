// The lettering of the frame-rate figure: white on a black box, in the face the
// stock hacks letter theirs with (a bold monospace one through Xft, smoothed),
// and in a core font where Xft finds no face or no colour.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::host {

class FpsText {
 public:
  explicit FpsText(::Display* display);
  ~FpsText();
  FpsText(const FpsText&) = delete;
  FpsText& operator=(const FpsText&) = delete;

  // Draws the lines, the last at the bottom, in a box at the bottom left of
  // the area (left, top, width, height) of the window. The box is as large
  // as the largest lines yet, so smaller ones cover all of the last.
  void Draw(Window window, int left, int top, int height, const std::vector<std::string>& lines);

 private:
  struct Face;
  bool Open(Window window);
  int Width(const std::string& line) const;
  void DrawLine(Window window, int x, int baseline, const std::string& line);

  ::Display* display;
  std::unique_ptr<Face> face;
  bool tried = false;
  GC gc = nullptr;
  int boxWidth = 0, boxHeight = 0;
};

}  // namespace platform::host
