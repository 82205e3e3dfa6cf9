#include "platform/host/x11/x11_gl_picture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::host {
namespace {
// GLX reports a refused request through Xlib's one error hook: count them
// while a request that may be refused is made.
int glErrorsSeen = 0;
int CountGlErrors(::Display*, XErrorEvent*) {
  ++glErrorsSeen;
  return 0;
}

// The device's rows run from the top, GL's from the bottom: gl_FragCoord is
// turned into the device pixel it shows, which is fetched as it is.
const char* const kVertexShader = R"(#version 130
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kFragmentShader = R"(#version 130
uniform usampler2D indices;
uniform sampler2D palette;
uniform sampler2D words;
uniform int direct;
uniform ivec2 origin;
uniform int windowHeight;
out vec4 colour;
void main() {
  ivec2 at = ivec2(int(gl_FragCoord.x) - origin.x, windowHeight - 1 - int(gl_FragCoord.y) - origin.y);
  if (direct != 0) {
    colour = vec4(texelFetch(words, at, 0).rgb, 1.0);
  } else {
    uint slot = texelFetch(indices, at, 0).r;
    colour = vec4(texelFetch(palette, ivec2(int(slot), 0), 0).rgb, 1.0);
  }
}
)";

// libGL is loaded when a GL presenter first starts, not with the program:
// the shared-memory presenter, the usual one, then carries none of it. By
// its name, from the system's library path; it is never unloaded (drivers
// do not expect it).
#define MIRROWEN2_GL_FUNCTIONS \
  X(glActiveTexture) \
  X(glAttachShader) \
  X(glBindFragDataLocation) \
  X(glBindTexture) \
  X(glClear) \
  X(glClearColor) \
  X(glCompileShader) \
  X(glCreateProgram) \
  X(glCreateShader) \
  X(glDeleteProgram) \
  X(glDeleteShader) \
  X(glDeleteTextures) \
  X(glDisable) \
  X(glDrawArrays) \
  X(glGenTextures) \
  X(glGetError) \
  X(glGetIntegerv) \
  X(glGetProgramiv) \
  X(glGetShaderiv) \
  X(glGetString) \
  X(glGetStringi) \
  X(glGetUniformLocation) \
  X(glLinkProgram) \
  X(glPixelStorei) \
  X(glShaderSource) \
  X(glTexImage2D) \
  X(glTexParameteri) \
  X(glTexSubImage2D) \
  X(glUniform1i) \
  X(glUniform2i) \
  X(glUseProgram) \
  X(glViewport) \
  X(glXCreateNewContext) \
  X(glXCreateWindow) \
  X(glXDestroyContext) \
  X(glXDestroyWindow) \
  X(glXGetCurrentContext) \
  X(glXGetFBConfigAttrib) \
  X(glXGetFBConfigs) \
  X(glXGetProcAddressARB) \
  X(glXGetVisualFromFBConfig) \
  X(glXMakeContextCurrent) \
  X(glXQueryExtension) \
  X(glXQueryExtensionsString) \
  X(glXQueryVersion) \
  X(glXSwapBuffers) \
  X(glXWaitGL) \
  /* the end */

struct Api {
#define X(name) decltype(&::name) name = nullptr;
  MIRROWEN2_GL_FUNCTIONS
#undef X
};
Api api;

bool LoadGl(std::string& why) {
  static int loaded = 0;  // 0 not tried, 1 loaded, -1 failed
  if (loaded != 0) {
    if (loaded < 0) why = "libGL.so.1 cannot be loaded";
    return loaded > 0;
  }
  loaded = -1;
  void* library = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    why = "libGL.so.1 cannot be loaded";
    return false;
  }
  using Proc = void (*)();
  auto find = reinterpret_cast<Proc (*)(const GLubyte*)>(dlsym(library, "glXGetProcAddressARB"));
  bool all = find != nullptr;
#define X(name)                                                                                   \
  {                                                                                               \
    void* at = dlsym(library, #name);                                                             \
    api.name = at != nullptr ? reinterpret_cast<decltype(api.name)>(at)                           \
                             : (find != nullptr ? reinterpret_cast<decltype(api.name)>(           \
                                                      find(reinterpret_cast<const GLubyte*>(#name))) \
                                                : nullptr);                                       \
    all = all && api.name != nullptr;                                                             \
  }
  MIRROWEN2_GL_FUNCTIONS
#undef X
  if (!all) {
    why = "libGL.so.1 lacks functions the presenter needs";
    return false;
  }
  loaded = 1;
  return true;
}

bool HasWord(const char* list, const char* word) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(word);
  for (const char* at = std::strstr(list, word); at != nullptr; at = std::strstr(at + 1, word)) {
    const bool starts = at == list || at[-1] == ' ';
    if (starts && (at[n] == ' ' || at[n] == '\0')) return true;
  }
  return false;
}

// Mesa's renderers that shade on the processor.
bool SoftwareRenderer(const char* renderer) {
  if (renderer == nullptr) return true;
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(renderer, name) != nullptr) return true;
  }
  return false;
}
}  // namespace

struct X11GlPicture::Gl {
  GLXContext context = nullptr;
  GLXWindow drawable = 0;
  GLuint program = 0;
  GLuint indexTexture = 0, paletteTexture = 0, wordTexture = 0;
  GLint directAt = -1, originAt = -1, windowHeightAt = -1;
  int textureWidth = 0, textureHeight = 0;
  SoftDevice::Kind kind = SoftDevice::Kind::Palette8;
  GLint maxSide = 0;
  // From GL_ARB_robustness where the driver has it.
  GLenum (*resetStatus)() = nullptr;
  // From GLX_MESA_copy_sub_buffer: shows a part of the window only (a
  // monitor's part of the root, which other processes draw the rest of).
  void (*copySubBuffer)(::Display*, GLXDrawable, int, int, int, int) = nullptr;
};

X11GlPicture::X11GlPicture(::Display* display) : display(display) {
  // A test switch: "start" makes the start fail, a number makes the
  // presenter fail as a lost context would, after that many pictures.
  if (const char* fail = std::getenv("MIRROWEN2_TEST_GL_FAIL"); fail != nullptr && *fail != '\0') {
    if (std::strcmp(fail, "start") == 0) {
      failAfter = 0;
    } else {
      char* end = nullptr;
      const long n = std::strtol(fail, &end, 10);
      if (end != fail && *end == '\0' && n > 0) failAfter = n;
    }
  }
}

X11GlPicture::~X11GlPicture() { Close(); }

bool X11GlPicture::Fail(const std::string& why) {
  problem = why;
  failed = true;
  return false;
}

// A double-buffered RGBA configuration of the window's own visual, a
// context on it and the window as its drawable.
bool X11GlPicture::MakeContext(Window target) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, target, &attributes)) return Fail("the window has gone");
  if (attributes.c_class == InputOnly) return Fail("the window takes input only");
  // GL draws beneath a window's children, shared memory over them, as a saver should.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  bool covered = false;
  if (XQueryTree(display, target, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && !covered; ++i) {
      XWindowAttributes child;
      covered = XGetWindowAttributes(display, children[i], &child) && child.map_state != IsUnmapped &&
                child.c_class == InputOutput;
    }
    if (children != nullptr) XFree(children);
  }
  if (covered) {
    unsuitable = true;
    return Fail("windows of its own cover parts of the window");
  }
  int errorBase = 0, eventBase = 0, major = 0, minor = 0;
  if (!api.glXQueryExtension(display, &errorBase, &eventBase) || !api.glXQueryVersion(display, &major, &minor) ||
      (major == 1 && minor < 3)) {
    return Fail("the display has no GLX 1.3");
  }
  const int screen = XScreenNumberOfScreen(attributes.screen);
  const VisualID visualId = XVisualIDFromVisual(attributes.visual);
  int configCount = 0;
  GLXFBConfig* configs = api.glXGetFBConfigs(display, screen, &configCount);
  GLXFBConfig chosen = nullptr;
  for (int i = 0; i < configCount && chosen == nullptr; ++i) {
    int drawables = 0, renderTypes = 0, doubled = 0, red = 0, green = 0, blue = 0;
    api.glXGetFBConfigAttrib(display, configs[i], GLX_DRAWABLE_TYPE, &drawables);
    api.glXGetFBConfigAttrib(display, configs[i], GLX_RENDER_TYPE, &renderTypes);
    api.glXGetFBConfigAttrib(display, configs[i], GLX_DOUBLEBUFFER, &doubled);
    api.glXGetFBConfigAttrib(display, configs[i], GLX_RED_SIZE, &red);
    api.glXGetFBConfigAttrib(display, configs[i], GLX_GREEN_SIZE, &green);
    api.glXGetFBConfigAttrib(display, configs[i], GLX_BLUE_SIZE, &blue);
    if ((drawables & GLX_WINDOW_BIT) == 0 || (renderTypes & GLX_RGBA_BIT) == 0 || !doubled) continue;
    // Eight bits a channel: the colours go through unchanged.
    if (red != 8 || green != 8 || blue != 8) continue;
    XVisualInfo* info = api.glXGetVisualFromFBConfig(display, configs[i]);
    if (info != nullptr && info->visualid == visualId) chosen = configs[i];
    if (info != nullptr) XFree(info);
  }
  if (configs != nullptr) XFree(configs);
  if (chosen == nullptr) {
    unsuitable = true;
    return Fail("no GL configuration has the window's visual");
  }

  auto* previous = XSetErrorHandler(CountGlErrors);
  const int before = glErrorsSeen;
  gl->context = api.glXCreateNewContext(display, chosen, GLX_RGBA_TYPE, nullptr, True);
  if (gl->context != nullptr) gl->drawable = api.glXCreateWindow(display, chosen, target, nullptr);
  XSync(display, False);
  const bool made = gl->context != nullptr && gl->drawable != 0 && glErrorsSeen == before &&
                    api.glXMakeContextCurrent(display, gl->drawable, gl->drawable, gl->context);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!made || glErrorsSeen != before) return Fail("no GL context for the window");

  const char* renderer = reinterpret_cast<const char*>(api.glGetString(GL_RENDERER));
  accelerated = !SoftwareRenderer(renderer);
  if (HasWord(api.glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer")) {
    using Query = Bool (*)(int, unsigned int*);
    auto query = reinterpret_cast<Query>(
        api.glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
    unsigned int value = 0;
    if (query != nullptr && query(GLX_RENDERER_ACCELERATED_MESA, &value)) accelerated = value != 0;
  }
  if (HasWord(api.glXQueryExtensionsString(display, screen), "GLX_MESA_copy_sub_buffer")) {
    gl->copySubBuffer = reinterpret_cast<void (*)(::Display*, GLXDrawable, int, int, int, int)>(
        api.glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
  }
  const char* version = reinterpret_cast<const char*>(api.glGetString(GL_VERSION));
  if (version == nullptr || std::atoi(version) < 3) return Fail("the GL context is older than 3.0");
  GLint extensions = 0;
  api.glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  for (GLint i = 0; i < extensions; ++i) {
    const char* name = reinterpret_cast<const char*>(api.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name != nullptr && std::strcmp(name, "GL_ARB_robustness") == 0) {
      gl->resetStatus = reinterpret_cast<GLenum (*)()>(
          api.glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetGraphicsResetStatusARB")));
    }
  }
  api.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gl->maxSide);
  return true;
}

bool X11GlPicture::MakeProgram() {
  const auto compile = [](GLenum kind, const char* source) {
    const GLuint shader = api.glCreateShader(kind);
    api.glShaderSource(shader, 1, &source, nullptr);
    api.glCompileShader(shader);
    GLint ok = GL_FALSE;
    api.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      api.glDeleteShader(shader);
      return GLuint{0};
    }
    return shader;
  };
  const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vertex == 0 || fragment == 0) return Fail("the look-up shader does not compile");
  gl->program = api.glCreateProgram();
  api.glAttachShader(gl->program, vertex);
  api.glAttachShader(gl->program, fragment);
  api.glBindFragDataLocation(gl->program, 0, "colour");
  api.glLinkProgram(gl->program);
  api.glDeleteShader(vertex);
  api.glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  api.glGetProgramiv(gl->program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) return Fail("the look-up shader does not link");
  api.glUseProgram(gl->program);
  api.glUniform1i(api.glGetUniformLocation(gl->program, "indices"), 0);
  api.glUniform1i(api.glGetUniformLocation(gl->program, "palette"), 1);
  api.glUniform1i(api.glGetUniformLocation(gl->program, "words"), 2);
  gl->directAt = api.glGetUniformLocation(gl->program, "direct");
  gl->originAt = api.glGetUniformLocation(gl->program, "origin");
  gl->windowHeightAt = api.glGetUniformLocation(gl->program, "windowHeight");

  const auto texture = [](GLuint& name, GLenum unit) {
    api.glGenTextures(1, &name);
    api.glActiveTexture(unit);
    api.glBindTexture(GL_TEXTURE_2D, name);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  };
  texture(gl->indexTexture, GL_TEXTURE0);
  texture(gl->paletteTexture, GL_TEXTURE1);
  texture(gl->wordTexture, GL_TEXTURE2);
  api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  api.glActiveTexture(GL_TEXTURE1);
  api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SoftDevice::kSystemSlots, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  api.glActiveTexture(GL_TEXTURE0);
  api.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8UI, 1, 1, 0, GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
  // Colours as they are: nothing blends, dithers or is corrected on the way.
  api.glDisable(GL_DITHER);
  api.glDisable(GL_BLEND);
  api.glDisable(GL_DEPTH_TEST);
  api.glDisable(GL_FRAMEBUFFER_SRGB);
  api.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return api.glGetError() == GL_NO_ERROR || Fail("the GL textures cannot be made");
}

bool X11GlPicture::Open(Window target) {
  Close();
  failed = false;
  unsuitable = false;
  problem.clear();
  if (display == nullptr) return Fail("no display");
  if (failAfter == 0) return Fail("made to fail by MIRROWEN2_TEST_GL_FAIL");
  if (std::string why; !LoadGl(why)) return Fail(why);
  gl = new Gl;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, target, &attributes)) WindowResized(attributes.width, attributes.height);
  if (!MakeContext(target) || !MakeProgram()) {
    const std::string why = problem;
    Close();
    problem = why;
    failed = true;
    return false;
  }
  window = target;
  return true;
}

void X11GlPicture::Close() {
  if (gl != nullptr) {
    if (gl->context != nullptr) {
      if (api.glXGetCurrentContext() == gl->context) {
        if (gl->program != 0) api.glDeleteProgram(gl->program);
        const GLuint names[] = {gl->indexTexture, gl->paletteTexture, gl->wordTexture};
        api.glDeleteTextures(3, names);
      }
      api.glXMakeContextCurrent(display, 0, 0, nullptr);
      api.glXDestroyContext(display, gl->context);
    }
    // The window may have gone first, and its GL drawable with it.
    auto* previous = XSetErrorHandler(CountGlErrors);
    if (gl->drawable != 0) api.glXDestroyWindow(display, gl->drawable);
    XSync(display, False);
    XSetErrorHandler(previous);
    delete gl;
    gl = nullptr;
  }
  window = 0;
  paletteBytes.clear();
}

// Textures of the device's size and kind, made again when either changes
// (and then every tile goes).
bool X11GlPicture::FitTextures(const SoftDevice& device) {
  const int w = device.Width(), h = device.Height();
  if (w == gl->textureWidth && h == gl->textureHeight && device.GetKind() == gl->kind) return true;
  if (w > gl->maxSide || h > gl->maxSide) return Fail("the picture is larger than the largest GL texture");
  gl->kind = device.GetKind();
  if (gl->kind == SoftDevice::Kind::Palette8) {
    api.glActiveTexture(GL_TEXTURE0);
    api.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8UI, w, h, 0, GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
  } else {
    api.glActiveTexture(GL_TEXTURE2);
    api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  }
  gl->textureWidth = w;
  gl->textureHeight = h;
  paletteBytes.clear();
  return api.glGetError() == GL_NO_ERROR || Fail("no GL texture of the picture's size");
}

// Each run of drawn tiles along a row of tiles goes to the texture as one
// piece, read in place from the device's pixels.
void X11GlPicture::SendTiles(SoftDevice& device, bool everything) {
  const int w = device.Width(), h = device.Height();
  device.TakeChangedArea(tiles);
  const bool slots = device.GetKind() == SoftDevice::Kind::Palette8;
  api.glActiveTexture(slots ? GL_TEXTURE0 : GL_TEXTURE2);
  api.glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
  const int bytes = slots ? 1 : 4;
  const auto* pixels = slots ? device.Slots() : reinterpret_cast<const std::uint8_t*>(device.Words());
  const int across = device.TilesAcross(), down = device.TilesDown();
  for (int ty = 0; ty < down; ++ty) {
    const std::uint8_t* row = tiles.data() + static_cast<std::ptrdiff_t>(ty) * across;
    for (int tx = 0; tx < across;) {
      if (!everything && row[tx] == 0) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < across && (everything || row[end] != 0)) ++end;
      const int left = tx * SoftDevice::kTileWidth, top = ty * SoftDevice::kTileHeight;
      const int right = std::min(w, end * SoftDevice::kTileWidth);
      const int bottom = std::min(h, top + SoftDevice::kTileHeight);
      const std::uint8_t* from = pixels + (static_cast<std::ptrdiff_t>(top) * w + left) * bytes;
      if (slots) {
        api.glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, right - left, bottom - top, GL_RED_INTEGER, GL_UNSIGNED_BYTE,
                        from);
      } else {
        api.glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, right - left, bottom - top, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, from);
      }
      counts.pixelBytes += static_cast<std::uint64_t>(right - left) * (bottom - top) * bytes;
      tx = end;
    }
  }
  api.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The slot colours, when they differ from what the texture holds.
void X11GlPicture::SendPalette(const SoftDevice& device, bool everything) {
  if (device.GetKind() != SoftDevice::Kind::Palette8) return;
  const auto& colours = device.SlotColors();
  std::uint8_t now[SoftDevice::kSystemSlots * 3];
  for (int slot = 0; slot < SoftDevice::kSystemSlots; ++slot) {
    now[slot * 3] = colours[slot].red;
    now[slot * 3 + 1] = colours[slot].green;
    now[slot * 3 + 2] = colours[slot].blue;
  }
  if (!everything && paletteBytes.size() == sizeof now && std::memcmp(paletteBytes.data(), now, sizeof now) == 0) {
    return;
  }
  paletteBytes.assign(now, now + sizeof now);
  api.glActiveTexture(GL_TEXTURE1);
  api.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SoftDevice::kSystemSlots, 1, GL_RGB, GL_UNSIGNED_BYTE, now);
  counts.paletteBytes += sizeof now;
}

// One quad over the device's part of the window; the rest of the window is black.
void X11GlPicture::DrawQuad(const SoftDevice& device) {
  const int w = device.Width(), h = device.Height();
  api.glViewport(0, 0, windowWidth, windowHeight);
  api.glDisable(GL_SCISSOR_TEST);
  api.glClearColor(0, 0, 0, 1);
  api.glClear(GL_COLOR_BUFFER_BIT);
  const int bottom = windowHeight - originY - h;
  api.glViewport(originX, bottom, w, h);
  api.glUniform1i(gl->directAt, device.GetKind() == SoftDevice::Kind::Palette8 ? 0 : 1);
  api.glUniform2i(gl->originAt, originX, originY);
  api.glUniform1i(gl->windowHeightAt, windowHeight);
  api.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// A context the driver lost, or memory it ran out of, ends the presenter.
bool X11GlPicture::CheckHealth() {
  if (gl->resetStatus != nullptr && gl->resetStatus() != GL_NO_ERROR) return Fail("the GL context was lost");
  const GLenum error = api.glGetError();
  if (error == GL_OUT_OF_MEMORY) return Fail("the GL driver ran out of memory");
  if (error == GL_CONTEXT_LOST) return Fail("the GL context was lost");
  return true;
}

bool X11GlPicture::Present(SoftDevice& device, bool everything) {
  if (gl == nullptr || failed) return false;
  if (failAfter > 0 && counts.pictures >= static_cast<std::uint64_t>(failAfter)) {
    return Fail("made to fail by MIRROWEN2_TEST_GL_FAIL");
  }
  const int w = device.Width(), h = device.Height();
  if (w <= 0 || h <= 0) return false;
  const bool kept = w == gl->textureWidth && h == gl->textureHeight && device.GetKind() == gl->kind;
  if (!FitTextures(device)) return false;
  everything = everything || !kept;
  device.TakePaletteChanged();  // the palette texture recolours every pixel itself
  SendTiles(device, everything);
  SendPalette(device, everything);
  DrawQuad(device);
  // The device covers the window, or only a part of it, which alone is shown.
  const bool part = originX != 0 || originY != 0 || w < windowWidth || h < windowHeight;
  if (!part) {
    api.glXSwapBuffers(display, gl->drawable);
  } else if (gl->copySubBuffer != nullptr) {
    gl->copySubBuffer(display, gl->drawable, originX, windowHeight - originY - h, w, h);
  } else {
    return Fail("GL cannot show a part of the window alone");
  }
  ++counts.pictures;
  if (!CheckHealth()) return false;
  if (afterPut) {
    // What is drawn over the picture must come after it.
    api.glXWaitGL();
    afterPut();
  }
  return true;
}

}  // namespace platform::host
