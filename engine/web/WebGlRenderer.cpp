// WebGL 2 drawing: record and compare the frame, then clip, transform and batch it into one
// vertex buffer; textures uploaded premultiplied, once each.
#include "engine/web/WebGlRenderer.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/render/SoftwareRenderer.h"

namespace ox {

namespace {

// Product of two 0..255 fractions, rounded to the nearest: 50 * 100 / 255 is 19.6, and (5000 +
// 127) / 255 gives 20. An alpha of 255 leaves c as it is.
inline uint8_t times(uint8_t c, uint8_t a) {
  return uint8_t((unsigned(c) * a + 127) / 255);
}

// Pixels (origin top left) to clip space; texels premultiplied and tinted by a premultiplied
// colour whose alpha is 0 for additive light, so that one blend (ONE, ONE_MINUS_SRC_ALPHA) draws
// both.
const char* kVertexShader = R"(#version 300 es
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = texture(uTexture, vUv) * vColor;
}
)";

// Returns 0 on failure, which is never the name of a shader, so setUp can test for it.
GLuint compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    glGetShaderInfoLog(s, sizeof text - 1, nullptr, text);
    log("drawing: a WebGL shader does not compile: %s", text);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Plays a recorded frame into the GL batches.
class WebGlRenderer::Submit : public Renderer {
 public:
  explicit Submit(WebGlRenderer& gl) : gl_(gl) {}
  // Nothing to do here or in endFrame below: WebGlRenderer::endFrame clears the canvas and issues
  // the draw calls itself, after the replay has filled vertices_ and batches_.
  void beginFrame(Color4B) override {}
  void drawTriangles(Texture* t, BlendMode b, const Vertex* v, size_t n) override {
    gl_.addTriangles(t, b, v, n);
  }
  // Clips act on the clipper at once, so the replay must keep the recorded order: each
  // addTriangles call is cut by the clips pushed at that moment.
  void pushClip(const std::vector<std::vector<Vec2>>& p) override { gl_.clipper_.push(p); }
  void popClip() override { gl_.clipper_.pop(); }
  void endFrame() override {}
  int drawCalls() const override { return 0; }

 private:
  WebGlRenderer& gl_;
};

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const char* canvas) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = false;  // the canvas is opaque: nothing behind it shows through
  a.depth = false;
  a.stencil = false;
  a.antialias = false;
  a.premultipliedAlpha = true;
  a.preserveDrawingBuffer = true;  // a frame redraws only what changed
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c = emscripten_webgl_create_context(canvas, &a);
  if (c <= 0) {
    log("drawing: no WebGL 2 on this page (%d); the CPU rasterizer draws", int(c));
    return nullptr;
  }
  std::unique_ptr<WebGlRenderer> r(new WebGlRenderer());
  // Stored before setUp runs, so that if setUp fails the destructor deletes what was already made
  // and destroys the context.
  r->context_ = int(c);
  if (emscripten_webgl_make_context_current(c) != EMSCRIPTEN_RESULT_SUCCESS || !r->setUp()) {
    log("drawing: WebGL 2 cannot be set up; the CPU rasterizer draws");
    return nullptr;
  }
  log("drawing: WebGL 2 (%s)", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return r;
}

bool WebGlRenderer::setUp() {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Locations take effect only at the next link, so they are bound before glLinkProgram. The
  // attribute pointers below rely on 0, 1 and 2.
  glBindAttribLocation(program_, 0, "aPos");
  glBindAttribLocation(program_, 1, "aUv");
  glBindAttribLocation(program_, 2, "aColor");
  glLinkProgram(program_);
  // The shaders are still attached, so GL only marks them and frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) return false;
  glUseProgram(program_);
  scaleUniform_ = glGetUniformLocation(program_, "uScale");
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers these layouts along with the buffer bound now, so endFrame need
  // only bind it again. A vertex takes 20 bytes: four floats, then four colour bytes at offset 16,
  // which GL_TRUE scales from 0..255 to 0..1.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                        reinterpret_cast<void*>(offsetof(GlVertex, r)));

  // Flat colour samples one white texel.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // With alpha 0 the canvas is kept whole and the colour added to it. With alpha 128 the canvas
  // keeps 127/255 of its value under the new colour.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  return glGetError() == GL_NO_ERROR;
}

WebGlRenderer::~WebGlRenderer() {
  if (context_ <= 0) return;
  // The GL objects go first, while their context still exists.
  for (auto& [serial, c] : textures_) glDeleteTextures(1, &c.texture);
  if (white_) glDeleteTextures(1, &white_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

void WebGlRenderer::setOutput(int canvasWidth, int canvasHeight, const Affine& frameToCanvas, int x,
                              int y, int width, int height) {
  // At least 1, since endFrame divides by the canvas size. A change of size or place needs no flag
  // here: it alters the seed in endFrame, which then redraws the whole canvas.
  canvasW_ = std::max(canvasWidth, 1);
  canvasH_ = std::max(canvasHeight, 1);
  output_ = frameToCanvas;
  outX_ = x;
  outY_ = y;
  outW_ = std::max(width, 1);
  outH_ = std::max(height, 1);
}

void WebGlRenderer::beginFrame(Color4B clear) {
  // Counts frames that end up not drawn as well. Texture ages and the settling time after a scene
  // change are measured in this number.
  ++frame_;
  clear_ = clear;
  record_.clear();
}

void WebGlRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* v,
                                  size_t count) {
  record_.drawTriangles(texture, blend, v, count - count % 3);
}

void WebGlRenderer::pushClip(const std::vector<std::vector<Vec2>>& polygons) {
  record_.pushClip(polygons);
}

void WebGlRenderer::popClip() {
  record_.popClip();
}

void WebGlRenderer::sceneChanged() {
  // The number the next beginFrame will give its frame. Called after frame 9, it marks frame 10 as
  // the first of the new scene.
  sceneFrame_ = frame_ + 1;
}

void WebGlRenderer::addTriangles(Texture* texture, BlendMode blend, const Vertex* v, size_t count) {
  if (!count) return;
  if (texture && !texture->hasPixels() && !texture->pixelsReleased())
    texture = nullptr;  // size only: drawn as its tint
  // Clipping comes before the transform, while the vertices are still in the coordinates they were
  // recorded in. It can change the number of vertices, so v and count are both switched to the
  // result, which lasts until the next call.
  if (!clipper_.empty()) {
    clipped_.clear();
    clipper_.clip(v, count, clipped_);
    if (clipped_.empty()) return;
    v = clipped_.data();
    count = clipped_.size();
  }
  bool opaque = true;
  const GLuint tex = texture ? glTexture(texture, opaque) : white_;
  if (!tex) return;
  const bool additive = blend == BlendMode::Additive;
  // Additive light needs what is already on the canvas, so it is never opaque, even with an opaque
  // texture and full alpha. For the rest, one vertex with alpha below 255 is enough to need
  // blending.
  opaque = opaque && !additive;
  for (size_t i = 0; i < count && opaque; ++i) opaque = v[i].color.a == 255;
  // Only the last batch can grow, which keeps the painting order. The blend mode is not compared,
  // as it is held in the vertex alpha: with a translucent texture, normal, additive and normal
  // triangles make one batch. With an opaque texture and opaque colours they make three.
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().opaque != opaque)
    batches_.push_back({tex, int(vertices_.size()), 0, opaque});
  batches_.back().count += int(count);
  const Affine& m = toCanvas_;
  const size_t base = vertices_.size();
  vertices_.resize(base + count);
  for (size_t i = 0; i < count; ++i) {
    const Vertex& s = v[i];
    GlVertex& o = vertices_[base + i];
    o.x = m.a * s.pos.x + m.c * s.pos.y + m.tx;
    o.y = m.b * s.pos.x + m.d * s.pos.y + m.ty;
    o.u = s.uv.x;
    o.v = s.uv.y;
    const Color4B c = s.color;
    // Premultiplied like the texels: red 255 with alpha 128 becomes (128, 0, 0, 128), or (128, 0,
    // 0, 0) when additive.
    o.r = times(c.r, c.a);
    o.g = times(c.g, c.a);
    o.b = times(c.b, c.a);
    o.a = additive ? 0 : c.a;
  }
}

GLuint WebGlRenderer::glTexture(Texture* t, bool& opaque) {
  // Creates an empty entry for a serial not seen before. It has to be erased again if the pixels
  // cannot be read, or uploads() would count a texture that does not exist. The 0 returned then
  // makes addTriangles skip the triangles.
  Cached& c = textures_[t->serial()];
  if (!c.texture) {
    if (!t->hasPixels() && !TextureCache::reloadPixels(t)) {
      textures_.erase(t->serial());
      return 0;
    }
    const std::vector<uint8_t>& px = t->pixels();
    premultiplied_.resize(px.size());
    c.opaque = true;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      const uint8_t a = px[i + 3];
      c.opaque = c.opaque && a == 255;
      premultiplied_[i] = times(px[i], a);
      premultiplied_[i + 1] = times(px[i + 1], a);
      premultiplied_[i + 2] = times(px[i + 2], a);
      premultiplied_[i + 3] = a;
    }
    glGenTextures(1, &c.texture);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    premultiplied_.clear();
    premultiplied_.shrink_to_fit();  // a sheet's copy is not kept between uploads
    // Exempts the entry from evictUnused. A texture without a path also keeps its pixels in memory
    // below, as there is no file to read them from again.
    c.kept = t->keptDecoded();
    // The picture lives on the GPU only (read from its file again should it come back).
    if (!t->path().empty()) t->releasePixels();
  }
  c.lastFrame = frame_;
  opaque = c.opaque;
  const int smooth = t->isSmooth() ? 1 : 0;
  // c.smooth starts at -1, so the filters are set on first use whatever the texture asks for. That
  // is required: GL's default minifying filter wants mipmaps, and none are uploaded. Binding here
  // does not disturb the drawing, as endFrame binds each batch's texture later.
  if (smooth != c.smooth) {
    glBindTexture(GL_TEXTURE_2D, c.texture);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    c.smooth = smooth;
  }
  return c.texture;
}

void WebGlRenderer::endFrame() {
  uint64_t seed = uint64_t(uint32_t(outX_)) | uint64_t(uint32_t(outY_)) << 32;
  seed ^= (uint64_t(uint32_t(outW_)) | uint64_t(uint32_t(outH_)) << 32) * 0x9E3779B97F4A7C15ull;
  seed ^=
      (uint64_t(uint32_t(canvasW_)) | uint64_t(uint32_t(canvasH_)) << 32) * 0xC2B2AE3D27D4EB4Full;
  seed ^= uint64_t(clear_.r) << 8 | uint64_t(clear_.g) << 16 | uint64_t(clear_.b) << 24;
  pieces_ = record_.pieces();
  uint64_t h = seed;
  // Multiplying after each piece makes the order count: the same pieces drawn in another order
  // give another hash.
  for (const FrameRecord::Piece& p : pieces_) h = (h ^ p.hash) * 0xFF51AFD7ED558CCDull + 1;
  drawn_ = invalid_ || h != lastHash_;
  // The part of the canvas to shade: all of it after a change of size, place or clear colour
  // (or when the browser may have dropped the picture), else what the calls that changed cover.
  const bool whole = invalid_ || seed != lastSeed_;
  int x0 = 0, y0 = 0, x1 = canvasW_, y1 = canvasH_;
  toCanvas_ = output_ * view_;
  if (drawn_ && !whole) {
    const FrameRecord::Box box = FrameRecord::changedArea(lastPieces_, pieces_);
    if (box.empty()) {
      drawn_ = false;  // the same calls in another guise: nothing to shade
    } else {
      // The box is in recorded coordinates, and the transform may turn or mirror it, so all four
      // corners are mapped and their extremes taken. The limits start inside out so that the first
      // corner sets them.
      float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
      for (const Vec2 p : {Vec2{box.x0, box.y0}, Vec2{box.x1, box.y0}, Vec2{box.x0, box.y1},
                           Vec2{box.x1, box.y1}}) {
        const Vec2 q = toCanvas_.apply(p);
        lx = std::min(lx, q.x), ly = std::min(ly, q.y);
        hx = std::max(hx, q.x), hy = std::max(hy, q.y);
      }
      // A pixel or two more: rounding, and smoothing reads a texel beyond an edge.
      x0 = std::max(outX_, int(std::floor(lx)) - 2);
      y0 = std::max(outY_, int(std::floor(ly)) - 2);
      // The right and bottom edges are exclusive. A box from 10.4 to 20.2 across gives x0 = 8 and
      // x1 = 23, so columns 8 to 22 are shaded, cut to the picture.
      x1 = std::min(outX_ + outW_, int(std::ceil(hx)) + 2);
      y1 = std::min(outY_ + outH_, int(std::ceil(hy)) + 2);
      if (x1 <= x0 || y1 <= y0) drawn_ = false;  // off the picture
    }
  }
  lastHash_ = h;
  lastSeed_ = seed;
  invalid_ = false;
  if (!drawn_) {
    // The canvas still shows this picture; its textures stay in use.
    for (Texture* t : record_.textures())
      if (auto it = textures_.find(t->serial()); it != textures_.end())
        it->second.lastFrame = frame_;
  } else {
    // addTriangles only appends, so the lists must start empty. The whole record is replayed even
    // for a small change, because the cleared area needs everything that lies in it painted again;
    // the scissor keeps the rest of the canvas untouched.
    clipper_.clear();
    vertices_.clear();
    batches_.clear();
    Submit submit(*this);
    record_.replay(submit);
    clipper_.clear();

    glViewport(0, 0, canvasW_, canvasH_);
    glEnable(GL_SCISSOR_TEST);
    if (whole) {
      // glClear obeys the scissor, so it must be off for the black to reach the bars outside the
      // picture.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);  // the bars
      glEnable(GL_SCISSOR_TEST);
      x0 = outX_, y0 = outY_, x1 = outX_ + outW_, y1 = outY_ + outH_;
    }
    // On a canvas 720 high, rows 100 to 299 from the top (y1 = 300) start at 420 from the bottom
    // and are 200 high.
    glScissor(x0, canvasH_ - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
    glClearColor(clear_.r / 255.0f, clear_.g / 255.0f, clear_.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    shadedX_ = x0, shadedY_ = y0, shadedW_ = x1 - x0, shadedH_ = y1 - y0;
    glUseProgram(program_);
    // On a canvas 800 wide, x = 400 becomes 1 and the shader's offset moves it to 0, the middle.
    // The negative y factor puts row 0 at +1, the top.
    glUniform2f(scaleUniform_, 2.0f / float(canvasW_), -2.0f / float(canvasH_));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // One buffer kept on the GPU, grown when a frame needs more.
    const size_t bytes = vertices_.size() * sizeof(GlVertex);
    // Grown by half as much again, and to 64 KiB at least, so that a slowly growing frame does not
    // reallocate each time: 100000 bytes reserve 150000.
    if (bytes > bufferBytes_) {
      bufferBytes_ = std::max(bytes + bytes / 2, size_t(64) << 10);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    bool blending = true;
    for (const Batch& b : batches_) {
      // Equal means the GL state is the opposite of what this batch needs, so the state is
      // switched only where batches differ.
      if (b.opaque == blending) {
        blending = !b.opaque;
        if (blending)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
      }
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // The next drawn frame starts from the assumption that blending is on.
    if (!blending) glEnable(GL_BLEND);
    calls_ = int(batches_.size());
    // Swapped only when drawn, so last_ and lastPieces_ describe what the canvas shows.
    // changedArea compares against the one and drawWithCpu replays the other. The old record now
    // in record_ is cleared below.
    std::swap(record_, last_);
    std::swap(pieces_, lastPieces_);
  }
  const bool settled = sceneFrame_ && frame_ == sceneFrame_ + kSceneSettleFrames;
  // Runs after the drawing, when the textures used by this frame already carry its number. A scene
  // that started on frame 10 is swept on frame 160, besides the sweep every 60 frames.
  if (settled || frame_ % 60 == 0) evictUnused();
  record_.clear();
}

void WebGlRenderer::evictUnused() {
  const bool settled = sceneFrame_ && frame_ >= sceneFrame_ + kSceneSettleFrames;
  // Once the scene has settled, textures last drawn before it began go without waiting for
  // kUnusedFrames. For a scene begun on frame 1000, one last drawn on 999 goes and one drawn on
  // 1000 stays. With 0 this test never holds, and age alone decides.
  const uint64_t since = settled ? sceneFrame_ : 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    const bool unused =
        frame_ - it->second.lastFrame > kUnusedFrames || it->second.lastFrame < since;
    if (unused && !it->second.kept) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool WebGlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!drawn_) return false;
  width = canvasW_;
  height = canvasH_;
  rgba.resize(size_t(width) * size_t(height) * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run from the bottom.
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> line(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change places,
  // and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + size_t(y) * row;
    uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
    std::copy(a, a + row, line.begin());
    std::copy(b, b + row, a);
    std::copy(line.begin(), line.end(), b);
  }
  return true;
}

bool WebGlRenderer::drawWithCpu(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!drawn_) return false;
  // Replays last_, since endFrame has emptied record_ by now. Uploading released the pixels of
  // textures that have a file, so they are read in again for the rasterizer.
  for (Texture* t : last_.textures())
    if (!t->hasPixels() && t->pixelsReleased()) TextureCache::reloadPixels(t);
  SoftwareRenderer cpu(outW_, outH_);
  cpu.setScaleOnce(false);  // every pixel drawn at its own size, as WebGL draws it
  cpu.setViewTransform(Affine{1, 0, 0, 1, float(-outX_), float(-outY_)} * output_ * view_);
  cpu.beginFrame(clear_);
  last_.replay(cpu);
  cpu.endFrame();
  width = canvasW_;
  height = canvasH_;
  // Black with full alpha, which remains as the bars wherever the picture is not copied over it.
  rgba.assign(size_t(width) * size_t(height) * 4, 0);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  for (int y = 0; y < outH_; ++y) {
    const int cy = outY_ + y;
    // The picture may begin left of or above the canvas, or reach past it. Those pixels are
    // skipped, as they have no place in rgba.
    if (cy < 0 || cy >= canvasH_) continue;
    for (int x = 0; x < outW_; ++x) {
      const int cx = outX_ + x;
      if (cx < 0 || cx >= canvasW_) continue;
      const uint8_t* s = cpu.pixels().data() + (size_t(y) * size_t(outW_) + size_t(x)) * 4;
      uint8_t* d = rgba.data() + (size_t(cy) * size_t(width) + size_t(cx)) * 4;
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    }
  }
  return true;
}

}  // namespace ox
