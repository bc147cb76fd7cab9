// GraphView3D: the canvas of a 3D graph page.
//
// Key concepts
// - The view holds the window (x, y and z ranges), the camera (angleX about
//   the screen's x axis, angleY about the vertical axis, the translation
//   moveX, moveY and the camera distance), the lighting and shade options,
//   the axes and the items. It samples items lazily (when the window, the
//   grid, the expression or the time changed), maps them into the cube
//   -10 .. 10 and draws them with the fixed-point Renderer3D.
// - Paint order: background, camera (translate, rotate about x, then about
//   y), light (0, 2, 2) when lighting is on, the items, then the three axes
//   through the world origin (clamped to the cube) with their letters.
// - Input: a drag from the press point rotates (degrees per pixel), moves,
//   zooms (moveX and distance) or widens and narrows the window, by the tool;
//   the arrow keys do the same in steps. The state at the press is the base
//   of the whole drag, so a drag never accumulates rounding.
#pragma once

#include "graphing/plot_item3d.h"
#include "graphing/renderer3d.h"
#include "ui/platform/frame_buffer.h"

#include <memory>
#include <vector>

namespace vantrel {

enum class Tool3D : int { Rotate = 0, Move = 1, Zoom = 2, Window = 3 };
enum class Arrow3D : int { Left, Right, Up, Down };

class GraphView3D {
 public:
  GraphView3D();

  void setCanvas(const Rect& canvas) { m_canvas = canvas; }
  const Rect& canvas() const { return m_canvas; }

  // Sets the window; false (unchanged) when a range is not finite and
  // increasing.
  bool setWindow(const Window3D& window);
  const Window3D& window() const { return m_window; }

  // Samples and rebuilds the items that need it.
  void update();
  // Updates, then paints the canvas.
  void paint(FrameBuffer& frame);
  void invalidateItems();
  bool usesTime() const;

  // Pointer input in frame-buffer coordinates; true when the view changed.
  bool stylusDown(int x, int y);
  bool stylusDrag(int x, int y);
  bool stylusUp(int x, int y);
  bool arrowKey(Arrow3D key);

  Renderer3D& renderer() { return m_renderer; }

  std::vector<std::unique_ptr<PlotItem3D>> items;
  float angleX = 45;
  float angleY = 30;
  float moveX = 0;
  float moveY = 0;
  float distance = -25;
  Tool3D tool = Tool3D::Rotate;
  bool lighting = true;
  ShadeModel shadeModel = ShadeModel::Flat;
  bool showAxes = true;
  bool showAxis[3] = {true, true, true};
  bool showLetters = true;
  Colour axisColors[3] = {0x00FF00, 0x0000FF, 0xFF0000};
  Colour backColor = 0xFFFFFF;
  double time = 0;
  double timeStep = 0.1;
  // The option "Always graph in radians": sampling runs in radians.
  bool alwaysRadians = false;

 private:
  struct Saved {
    float angleX = 0, angleY = 0, moveX = 0, moveY = 0, distance = 0;
    Window3D window;
  };
  struct Cache {
    Window3D window;
    double time = 0;
    bool lighting = true;
  };

  void paintAxes();
  // Moves every x and y bound by `amount` (positive widens); false when a
  // range would become empty.
  bool widenWindow(double dx, double dy);

  Rect m_canvas{0, 0, 240, 240};
  Window3D m_window;
  Renderer3D m_renderer;
  Cache m_cache;
  bool m_dirty = true;
  bool m_held = false;
  int m_pressX = 0;
  int m_pressY = 0;
  Saved m_saved;
  // The axis lines' vertices and indices, rebuilt per paint.
  std::vector<int32_t> m_axisVertices;
  std::vector<uint16_t> m_axisIndices;
};

}  // namespace vantrel
