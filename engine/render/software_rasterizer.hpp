#pragma once
// The software rasterizer: draws a frame's draw lists into a framebuffer of RGBA pixels, the
// same way for the offscreen target (screenshots, tests) and the window.
//
// Camera views project their vertices with the camera (into its pixel rectangle); the overlay
// view's vertices are screen pixels already. Triangles are filled by pixel centres with the
// top-left rule (two triangles sharing an edge never both draw a pixel of it), texture
// coordinates and colours interpolate across them, and each pixel is shaded by the item's
// material and blended as its shader says.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image.hpp"
#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height) { Resize(width, height); }
  void Resize(int width, int height);
  void Clear(Color32 color);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the bottom.
  Color32* data() { return pixels_.data(); }
  const Color32* data() const { return pixels_.data(); }
  Color32& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  Color32 At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<Color32>& pixels() const { return pixels_; }

  // Rows from the top, as image files store them.
  Image ToImage() const;
  // Writes a PNG file; false with the reason in *error (and the log) when it cannot.
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
};

struct RasterStats {
  std::size_t items = 0;
  std::size_t triangles = 0;
  std::size_t pixels = 0;  // pixels shaded
};

class SoftwareRasterizer {
 public:
  SoftwareRasterizer();
  ~SoftwareRasterizer();
  SoftwareRasterizer(const SoftwareRasterizer&) = delete;
  SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

  // Threads that draw bands of rows side by side (default: the cores, at most 8). The picture
  // does not depend on it.
  int threadCount() const { return threads_; }
  void SetThreadCount(int threads);

  Color clearColor() const { return clearColor_; }
  void SetClearColor(Color color) { clearColor_ = color; }

  // Resizes the target to the frame, clears it and draws every view in order.
  void Render(const RenderFrame& frame, Framebuffer& target);
  // Draws one item of `view` into the target (no clearing).
  void Draw(const DrawItem& item, const RenderView& view, Framebuffer& target);

  const RasterStats& stats() const { return stats_; }

 private:
  struct ScreenVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
  };
  struct PreparedItem {
    const DrawItem* item = nullptr;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  };
  struct Pool;
  void Prepare(const DrawItem& item, const RenderView& view, const Framebuffer& target);
  void RasterizePrepared(Framebuffer& target);
  void RasterizeBand(int y0, int y1, Framebuffer& target, std::size_t& shaded);
  void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Texture2D& texture,
                    const Material& material, int clipX0, int clipY0, int clipX1, int clipY1, Framebuffer& target,
                    std::size_t& shaded);

  Color clearColor_ = Color::Black();
  RasterStats stats_;
  int threads_ = 1;
  bool clearing_ = false;  // Render clears each band before drawing into it
  std::unique_ptr<Pool> pool_;
  std::vector<PreparedItem> prepared_;
  std::vector<ScreenVertex> vertices_;
};

}  // namespace engine
