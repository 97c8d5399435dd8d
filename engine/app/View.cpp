// Surface factory and design-resolution arithmetic.
#include "engine/app/View.h"

namespace ox {

namespace {
// Makes drawing surfaces and maps pixels to design units. The factory and context attributes are
// process-wide, while design size and policy belong to each view and feed the scale, the visible
// size and the point conversion.
View::Factory& factory() {
  static View::Factory f;
  return f;
}
GLContextAttrs& attrs() {
  static GLContextAttrs a;
  return a;
}

class PlainView : public View {
 public:
  PlainView(const std::string& title, Size frame) : View(title, frame) {
    setRenderer(std::make_unique<NullRenderer>());
  }
};
}  // namespace

View* View::createWithRect(const std::string& title, Rect rect, float zoom) {
  View* v = factory() ? factory()(title, rect, zoom) : nullptr;
  // A factory that returns null also ends up here. A 480 by 800 rectangle at zoom 0.5 gives a 240
  // by 400 frame.
  if (!v) v = new PlainView(title, {rect.size.width * zoom, rect.size.height * zoom});
  return autoreleased(v);
}

void View::setFactory(Factory f) {
  factory() = std::move(f);
}
void View::setGLContextAttrs(GLContextAttrs a) {
  attrs() = a;
}
GLContextAttrs View::getGLContextAttrs() {
  return attrs();
}

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
  design_ = {w, h};
  policy_ = policy;
}

float View::getScale() const {
  return design_.width > 0 ? frame_.width / design_.width : 1.0f;
}

Size View::getVisibleSize() const {
  if (policy_ == ResolutionPolicy::EXACT_FIT) return design_;
  float s = getScale();
  // With a 480 by 800 frame and a design width of 320, the scale is 1.5 and the visible height
  // about 533.
  return {design_.width, s > 0 ? frame_.height / s : design_.height};
}

Vec2 View::pixelToDesign(float px, float py) const {
  float s = getScale();
  Size vis = getVisibleSize();
  if (policy_ == ResolutionPolicy::EXACT_FIT)
    return {px * design_.width / frame_.width,
            design_.height - py * design_.height / frame_.height};
  // Pixel y runs down and design y runs up, so in that same frame pixel (240, 0) becomes (160,
  // 533).
  return {px / s, vis.height - py / s};
}

}  // namespace ox
