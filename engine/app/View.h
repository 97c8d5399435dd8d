// The drawing surface: frame size in pixels, design resolution, input pump and presentation.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace ox {

// The width stays the design width; the visible height follows the screen's aspect.
enum class ResolutionPolicy { FIXED_WIDTH, EXACT_FIT };

struct GLContextAttrs {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View : public Ref {
 public:
  // Makes a surface through the installed factory (a window, or a headless surface).
  static View* createWithRect(const std::string& title, Rect rect, float zoom = 1.0f);
  using Factory = std::function<View*(const std::string& title, Rect rect, float zoom)>;
  static void setFactory(Factory f);
  static void setGLContextAttrs(GLContextAttrs a);
  static GLContextAttrs getGLContextAttrs();

  const std::string& getTitle() const { return title_; }
  Size getFrameSize() const { return frame_; }
  // The frame the game lays out for (after the screen changed size); the visible size follows.
  void setFrameSize(Size frame) { frame_ = frame; }
  void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return design_; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  // Pixels per design unit.
  float getScale() const;
  // A point in pixels from the top-left corner of the frame, in design units from the lower left.
  Vec2 pixelToDesign(float px, float py) const;

  // Feeds pending input to the director's event dispatcher.
  virtual void pollEvents() {}
  virtual Renderer* getRenderer() { return renderer_.get(); }
  void setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }
  // Shows the frame just drawn.
  virtual void present() {}
  // Writes the last drawn frame as PNG; false when this surface cannot.
  virtual bool saveScreenshot(const std::string& path) { return false; }
  virtual bool isHeadless() const { return true; }

 protected:
  View(const std::string& title, Size frame) : title_(title), frame_(frame), design_(frame) {}
  std::string title_;
  Size frame_;
  Size design_;
  ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace ox
