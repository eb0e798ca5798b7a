#pragma once
// Textures: 32-bit RGBA pixels held twice, as on a graphics card: the pixels a program sets
// (SetPixel, SetPixels) and the pixels that draw, which are the set ones as of the last Apply().
// Pixel (0, 0) is the bottom-left corner; rows run bottom to top.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture2D {
 public:
  // A texture of the given size, every pixel transparent black (set and applied). Sides are
  // clamped to 1..kMaxImageSide; a clamped side is logged.
  Texture2D(int width, int height, std::string name = {});

  // A texture holding a decoded image (rows of the image run top to bottom; they are turned
  // so that row 0 is the bottom one). An empty image gives a 1x1 transparent texture.
  static std::shared_ptr<Texture2D> FromImage(const Image& image, std::string name = {});
  // Decodes image bytes (PNG, JPEG, BMP); none, with a log line, when they are no image.
  static std::shared_ptr<Texture2D> FromBytes(std::span<const std::uint8_t> bytes, std::string name);
  // A shipped image resource by path (see engine/assets/resources.hpp); none when missing.
  static std::shared_ptr<Texture2D> Load(std::string_view path);

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 texelSize() const { return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)}; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A number unique to this texture for the run (backends key their copies on it).
  std::uint64_t id() const { return id_; }

  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode mode) { wrap_ = mode; }

  // ---- The set pixels ----
  // Outside the texture: SetPixel does nothing; GetPixel clamps to the nearest edge pixel.
  void SetPixel(int x, int y, Color32 color);
  void SetPixel(int x, int y, Color color) { SetPixel(x, y, Color32(color)); }
  Color32 GetPixel(int x, int y) const;
  // Every pixel, row by row from the bottom; a span of another size than width * height is
  // refused with a log line (false).
  bool SetPixels(std::span<const Color32> pixels);
  // A block of pixels at (x, y) of size w x h, rows from the bottom; a block that does not fit
  // inside the texture or a span of another size is refused with a log line (false).
  bool SetPixels(int x, int y, int w, int h, std::span<const Color32> pixels);
  void Fill(Color32 color);
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  // Changes the size; every pixel becomes transparent black (set and applied).
  void Reinitialize(int width, int height);

  // Makes the set pixels the ones that draw.
  void Apply();
  // Set pixels that were changed since the last Apply().
  bool dirty() const { return dirty_; }
  // Counts Apply() calls (and size changes): backends refresh their copy when it moves.
  std::uint64_t version() const { return version_; }

  // ---- The applied pixels (what renderers sample) ----
  const std::vector<Color32>& appliedPixels() const { return applied_; }
  Color32 AppliedPixel(int x, int y) const;
  // The applied colour at texture coordinates (0..1 across, 0 at the bottom), by the filter
  // and wrap modes.
  Color32 Sample(float u, float v) const;

 private:
  void Resize(int width, int height);

  std::string name_;
  std::uint64_t id_;
  int width_ = 1;
  int height_ = 1;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  std::vector<Color32> pixels_;
  std::vector<Color32> applied_;
  bool dirty_ = false;
  std::uint64_t version_ = 1;
};

// A plain white 4x4 texture shared by everything drawn without a texture.
const std::shared_ptr<Texture2D>& WhiteTexture();

}  // namespace engine
