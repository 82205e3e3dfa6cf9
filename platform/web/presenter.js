// The page's canvas (element id "mirrowen2"): shows the software device that
// the module draws on. WebGL2 keeps a palette device's slots in an R8UI index
// texture and its 256 colours in a 256x1 texture, and looks each pixel up with
// texelFetch (integers, no filtering), so a palette step sends 768 bytes; a
// true-colour device's words go to an RGBA8 texture. Without WebGL2 the 2D
// canvas takes the converted pixels (putImageData).
var mwView = {canvas: null, gl: null, ctx: null, renderer: '', width: 0, height: 0,
              maxSide: 0, presents: 0, paletteSteps: 0, paletteOnlySteps: 0, firstPresentAt: 0, programs: null, textures: null, program: null};

function mwCompile(gl, vertexText, fragmentText) {
  function shader(type, text) {
    var s = gl.createShader(type);
    gl.shaderSource(s, text);
    gl.compileShader(s);
    return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
  }
  var v = shader(gl.VERTEX_SHADER, vertexText), f = shader(gl.FRAGMENT_SHADER, fragmentText);
  if (!v || !f) return null;
  var p = gl.createProgram();
  gl.attachShader(p, v);
  gl.attachShader(p, f);
  gl.linkProgram(p);
  return gl.getProgramParameter(p, gl.LINK_STATUS) ? p : null;
}

function mwSetUpGl(gl) {
  // One triangle over the whole canvas; each fragment reads its own pixel.
  var vertex = '#version 300 es\nvoid main() {\n' +
      '  gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);\n}\n';
  var head = '#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp usampler2D;\n' +
      'uniform int height;\nout vec4 color;\n' +
      'ivec2 Pixel() { ivec2 p = ivec2(gl_FragCoord.xy); return ivec2(p.x, height - 1 - p.y); }\n';
  var palette = mwCompile(gl, vertex, head + 'uniform usampler2D slots;\nuniform sampler2D colors;\n' +
      'void main() {\n  uint slot = texelFetch(slots, Pixel(), 0).r;\n' +
      '  color = vec4(texelFetch(colors, ivec2(int(slot), 0), 0).rgb, 1.0);\n}\n');
  // The words are 0x00RRGGBB in memory order blue, green, red.
  var direct = mwCompile(gl, vertex, head + 'uniform sampler2D words;\n' +
      'void main() {\n  vec4 w = texelFetch(words, Pixel(), 0);\n  color = vec4(w.b, w.g, w.r, 1.0);\n}\n');
  if (!palette || !direct) return false;
  mwView.programs = {palette: palette, direct: direct};
  function texture(unit) {
    var t = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }
  mwView.textures = {slots: texture(0), colors: texture(1), words: texture(2)};
  gl.activeTexture(gl.TEXTURE1);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB8, 256, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, null);
  gl.useProgram(palette);
  gl.uniform1i(gl.getUniformLocation(palette, 'slots'), 0);
  gl.uniform1i(gl.getUniformLocation(palette, 'colors'), 1);
  gl.useProgram(direct);
  gl.uniform1i(gl.getUniformLocation(direct, 'words'), 2);
  gl.bindVertexArray(gl.createVertexArray());
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
  gl.disable(gl.BLEND);
  gl.disable(gl.DITHER);
  return gl.getError() === gl.NO_ERROR;
}

function mwStartView(only2d) {
  var canvas = document.getElementById('mirrowen2');
  var gl = null;
  if (!only2d) {
    try {
      gl = canvas.getContext('webgl2', {alpha: false, antialias: false, depth: false, stencil: false,
                                         premultipliedAlpha: false, preserveDrawingBuffer: false});
    } catch (e) { gl = null; }
  }
  mwView.canvas = canvas;
  if (gl && mwSetUpGl(gl)) {
    mwView.gl = gl;
    mwView.maxSide = gl.getParameter(gl.MAX_TEXTURE_SIZE);
    mwView.renderer = 'webgl2';
    document.documentElement.setAttribute('data-renderer', mwView.renderer);
  } else {
    mwUse2d(!!gl);
  }
  return mwView.gl ? 1 : 0;
}

function mwUse2d(hadGl) {
  var canvas = mwView.canvas;
  if (hadGl) {  // a canvas keeps the first kind of context it gave: go on with a fresh one
    var fresh = canvas.cloneNode(false);
    canvas.parentNode.replaceChild(fresh, canvas);
    mwView.canvas = canvas = fresh;
  }
  mwView.gl = null;
  mwView.ctx = canvas.getContext('2d', {alpha: false});
  mwView.renderer = '2d';
  document.documentElement.setAttribute('data-renderer', mwView.renderer);
}

// Returns 1 while WebGL2 shows the picture, 0 once the 2D canvas does (a
// picture larger than the textures this browser makes).
function mwResizeView(width, height, exactSize) {
  if (mwView.gl && (width > mwView.maxSide || height > mwView.maxSide)) mwUse2d(true);
  var canvas = mwView.canvas, gl = mwView.gl;
  mwView.width = width;
  mwView.height = height;
  canvas.width = width;
  canvas.height = height;
  if (exactSize) {
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.classList.add('exact');
  }
  if (!gl) return 0;
  gl.viewport(0, 0, width, height);
  gl.activeTexture(gl.TEXTURE0);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8UI, width, height, 0, gl.RED_INTEGER, gl.UNSIGNED_BYTE, null);
  gl.activeTexture(gl.TEXTURE2);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
  for (var name in mwView.programs) {
    var p = mwView.programs[name];
    gl.useProgram(p);
    gl.uniform1i(gl.getUniformLocation(p, 'height'), height);
  }
  return 1;
}

function mwUploadPalette(rgb) {
  var gl = mwView.gl;
  gl.activeTexture(gl.TEXTURE1);
  gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGB, gl.UNSIGNED_BYTE, HEAPU8, rgb);
}

// A rectangle of the device's pixels (a byte or a word each) into its texture.
function mwUploadPixels(pixels, bytesPerPixel, left, top, right, bottom) {
  var gl = mwView.gl, width = mwView.width;
  gl.pixelStorei(gl.UNPACK_ROW_LENGTH, width);
  var from = pixels + (top * width + left) * bytesPerPixel;
  if (bytesPerPixel === 1) {
    gl.activeTexture(gl.TEXTURE0);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, left, top, right - left, bottom - top, gl.RED_INTEGER, gl.UNSIGNED_BYTE,
                     HEAPU8, from);
    mwView.program = mwView.programs.palette;
  } else {
    gl.activeTexture(gl.TEXTURE2);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, left, top, right - left, bottom - top, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8,
                     from);
    mwView.program = mwView.programs.direct;
  }
  gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
}

function mwDrawGl() {
  var gl = mwView.gl;
  if (!mwView.program) return;
  gl.useProgram(mwView.program);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
}

function mwPutPicture(rgba, left, top, right, bottom) {
  var w = mwView.width, h = mwView.height;
  var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
  mwView.ctx.putImageData(image, 0, 0, left, top, right - left, bottom - top);
}

function mwShown(paletteChanged, paletteOnly) {
  if (mwView.gl) mwDrawGl();
  if (mwView.presents === 0) mwView.firstPresentAt = performance.now();
  mwView.presents++;
  if (paletteChanged) mwView.paletteSteps++;
  if (paletteOnly) mwView.paletteOnlySteps++;
  // Whoever watches the page (its tests) may look at each picture as it is shown.
  if (typeof window.mirrowen2Watch === 'function') window.mirrowen2Watch(!!paletteOnly);
}

function mwMarkPage(state) {
  document.documentElement.setAttribute('data-state', state);
  document.title = 'Mirrowen2' + (state === 'done' ? ' (done)' : '');
}

// What the canvas shows: width * height * 3 bytes, red green blue, rows from
// the top, in base64; for the tests, which compare it with the renderer's pictures.
window.mirrowen2Pixels = function() {
  var w = mwView.width, h = mwView.height, rgba;
  if (mwView.gl) {
    var gl = mwView.gl;
    mwDrawGl();  // the drawing buffer is read in the task that drew it
    var raw = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, raw);
    rgba = new Uint8Array(w * h * 4);
    for (var y = 0; y < h; y++) rgba.set(raw.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
  } else {
    rgba = mwView.ctx.getImageData(0, 0, w, h).data;
  }
  var text = '', chunk = [];
  for (var i = 0; i < w * h; i++) {
    chunk.push(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
    if (chunk.length >= 3 * 8192) {
      text += String.fromCharCode.apply(null, chunk);
      chunk = [];
    }
  }
  text += String.fromCharCode.apply(null, chunk);
  return btoa(text);
};

// How many pictures were shown, how many with a palette step, and how many
// for a palette step alone (no pixel drawn since the picture before).
window.mirrowen2Stats = function() {
  return {renderer: mwView.renderer, width: mwView.width, height: mwView.height, presents: mwView.presents,
          paletteSteps: mwView.paletteSteps, paletteOnlySteps: mwView.paletteOnlySteps,
          firstPresentAt: mwView.firstPresentAt};
};
