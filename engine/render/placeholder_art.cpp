/*
 * Turns a path into a small texture without reading any file. The path takes two routes: its words
 * pick a kind, and its hash picks a hue from which the base, dark and light shades are derived.
 * The kind then selects a shader, a function from normalised coordinates to a colour, which Paint
 * runs for each pixel. Inside a shader the tests run front to back, and the first one that matches
 * decides the pixel.
 */
#include "engine/render/placeholder_art.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    // Case is folded here as it is in ClassifyPlaceholder, so paths that differ only in case get
    // the same kind and colour. The multiplication wraps, which is well defined for unsigned
    // integers.
    h ^= static_cast<std::uint64_t>(std::tolower(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool Has(const std::string& lower, std::initializer_list<std::string_view> words) {
  for (auto w : words) {
    if (lower.find(w) != std::string::npos) return true;
  }
  return false;
}

Color32 HueColor(std::uint64_t hash, float saturation, float value) {
  const float hue = static_cast<float>(hash % 360u);
  // Hue, saturation and value to RGB: c is the spread between the strongest and weakest channel, x
  // the channel in between, m the floor added to all three. Hue 60 with 0.65 and 0.95 gives c = x
  // = 0.6175 and m = 0.3325, so (242, 242, 85).
  const float c = value * saturation;
  const float hp = hue / 60.0f;
  const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const float m = value - c;
  auto to8 = [](float f) { return static_cast<std::uint8_t>(std::clamp(std::lround(f * 255.0f), 0l, 255l)); };
  return Color32(to8(r + m), to8(g + m), to8(b + m), 255);
}

Color32 Shade(Color32 c, float f) {
  // Factors above 1 brighten, and the clamp stops them from wrapping: 200 * 1.4 = 280 becomes 255.
  // Alpha is kept.
  auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * f), 0l, 255l)); };
  return Color32(s(c.r), s(c.g), s(c.b), c.a);
}

// Coverage helpers in normalised coordinates: u, v in [-1, 1], v up.
bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [](float x1, float y1, float x2, float y2, float x3, float y3) {
    return (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
  };
  const float d1 = side(px, py, ax, ay, bx, by);
  const float d2 = side(px, py, bx, by, cx, cy);
  const float d3 = side(px, py, cx, cy, ax, ay);
  // A point is outside when it lies on different sides of two edges. Corners may be given in
  // either winding, and a point on an edge counts as inside, since zero is neither sign.
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

bool InRoundRect(float u, float v, float halfW, float halfH, float radius) {
  // Distance past the centre of the corner arc, zero along the straight sides. With half sizes
  // 0.95 and radius 0.3 the arc centre is at 0.65, so (0.9, 0.9) gives 0.125 against 0.09 and
  // falls outside. The radius must not exceed either half size.
  const float dx = std::max(std::fabs(u) - (halfW - radius), 0.0f);
  const float dy = std::max(std::fabs(v) - (halfH - radius), 0.0f);
  return std::fabs(u) <= halfW && std::fabs(v) <= halfH && dx * dx + dy * dy <= radius * radius;
}

template <typename F>
void Paint(Texture2D& tex, F&& shader) {
  const int w = tex.width(), h = tex.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Samples pixel centres; row 0 is the bottom, near v = -1.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f;
      tex.SetPixel(x, y, shader(u, v));
    }
  }
}

constexpr Color32 kClear(0, 0, 0, 0);

}  // namespace

PlaceholderKind ClassifyPlaceholder(std::string_view path) {
  std::string lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The order of these tests is the priority, and words match anywhere in the path, folders
  // included: "boss_bullet" is a Bullet, "map_icon" a Background.
  if (Has(lower, {"bullet", "missile", "laser", "shot"})) return PlaceholderKind::Bullet;
  // Interface pieces first: a boss's health bar is a bar, not a boss.
  if (Has(lower, {"panel", "frame", "dialog", "button", "btn", "bar", "slider", "window", "board", "box"}))
    return PlaceholderKind::Panel;
  if (Has(lower, {"boss"})) return PlaceholderKind::Boss;
  if (Has(lower, {"enemy", "monster"})) return PlaceholderKind::Enemy;
  if (Has(lower, {"plane", "player", "wingman", "fighter"})) return PlaceholderKind::Plane;
  if (Has(lower, {"coin", "diamond", "gem", "pickup", "drop", "buff", "power", "magnet", "shield"}))
    return PlaceholderKind::Pickup;
  if (Has(lower, {"background", "/bg", "bg_", "map", "cloud", "sky"})) return PlaceholderKind::Background;
  if (Has(lower, {"icon", "item", "head", "avatar", "skill", "pilot", "driver"})) return PlaceholderKind::Icon;
  if (Has(lower, {"effect", "fx", "explo", "hit", "spark", "glow", "particle"})) return PlaceholderKind::Effect;
  return PlaceholderKind::Generic;
}

PlaceholderArt GeneratePlaceholder(std::string_view path) {
  PlaceholderArt art;
  art.kind = ClassifyPlaceholder(path);
  const std::uint64_t hash = Fnv1a(path);
  const Color32 base = HueColor(hash, 0.65f, 0.95f);
  const Color32 dark = Shade(base, 0.55f);
  // Capped before the cast, because 242 + 70 = 312 would wrap to 56.
  const Color32 light(static_cast<std::uint8_t>(std::min(255, base.r + 70)),
                      static_cast<std::uint8_t>(std::min(255, base.g + 70)),
                      static_cast<std::uint8_t>(std::min(255, base.b + 70)), 255);
  std::string name = "placeholder:" + std::string(path);
  switch (art.kind) {
    case PlaceholderKind::Plane: {
      // An arrow-shaped plane pointing up: fuselage, wings, tail, a cockpit.
      art.texture = std::make_shared<Texture2D>(96, 96, name);
      Paint(*art.texture, [&](float u, float v) {
        // Cockpit, fuselage, wings, tail: moving a test changes which part covers the others.
        if (u * u / 0.02f + (v - 0.35f) * (v - 0.35f) / 0.03f <= 1.0f) return Color32(120, 220, 255, 255);
        if (InTriangle(u, v, 0.0f, 0.95f, -0.18f, -0.6f, 0.18f, -0.6f)) return light;
        if (InTriangle(u, v, 0.0f, 0.35f, -0.95f, -0.25f, 0.95f, -0.25f)) return base;
        if (InTriangle(u, v, 0.0f, -0.45f, -0.45f, -0.9f, 0.45f, -0.9f)) return dark;
        return kClear;
      });
      break;
    }
    case PlaceholderKind::Enemy:
    case PlaceholderKind::Boss: {
      // Pointing down, with a red eye; bosses are bigger and armoured.
      const bool boss = art.kind == PlaceholderKind::Boss;
      art.texture = std::make_shared<Texture2D>(boss ? 192 : 80, boss ? 160 : 80, name);
      Paint(*art.texture, [&](float u, float v) {
        if (u * u + (v + 0.05f) * (v + 0.05f) <= 0.03f) return Color32(255, 40, 40, 255);
        if (InTriangle(u, v, 0.0f, -0.95f, -0.95f, 0.6f, 0.95f, 0.6f)) return base;
        // The armour plate is centred at v = 0.55 and reaches from 0.25 to 0.85. It comes after
        // the body, so it shows only where the body leaves room.
        if (boss && InRoundRect(u, v - 0.55f, 0.9f, 0.3f, 0.15f)) return dark;
        if (InTriangle(u, v, -0.5f, 0.9f, -0.8f, 0.4f, -0.2f, 0.4f)) return dark;
        if (InTriangle(u, v, 0.5f, 0.9f, 0.8f, 0.4f, 0.2f, 0.4f)) return dark;
        return kClear;
      });
      break;
    }
    case PlaceholderKind::Bullet: {
      art.texture = std::make_shared<Texture2D>(16, 32, name);
      Paint(*art.texture, [&](float u, float v) {
        // The smaller weight on v stretches the shape lengthwise. The white core ends at u = 0.5
        // but at about v = 0.85, and the glow runs on to the top and bottom edges.
        const float d = u * u + v * v * 0.35f;
        if (d <= 0.25f) return Color32(255, 255, 255, 255);
        if (d <= 0.9f) return light;
        return kClear;
      });
      break;
    }
    case PlaceholderKind::Pickup: {
      // A gem: a diamond with a bright core.
      art.texture = std::make_shared<Texture2D>(48, 48, name);
      Paint(*art.texture, [&](float u, float v) {
        const float d = std::fabs(u) + std::fabs(v);
        if (d <= 0.45f) return light;
        if (d <= 0.95f) return base;
        return kClear;
      });
      break;
    }
    case PlaceholderKind::Icon: {
      art.texture = std::make_shared<Texture2D>(64, 64, name);
      Paint(*art.texture, [&](float u, float v) {
        if (!InRoundRect(u, v, 0.95f, 0.95f, 0.3f)) return kClear;
        if (!InRoundRect(u, v, 0.8f, 0.8f, 0.2f)) return dark;
        if (u * u + v * v <= 0.3f) return light;
        return base;
      });
      break;
    }
    case PlaceholderKind::Panel: {
      // A rounded frame that slices cleanly: 12-pixel border.
      art.texture = std::make_shared<Texture2D>(48, 48, name);
      // 12 of 48 pixels puts the slice lines at 0.5 in u and v. The corner arcs below start at 0.6
      // or further out, so they stay within the corner slices; larger radii could break that.
      art.border = Vector4(12, 12, 12, 12);
      const Color32 fill = Shade(base, 0.8f);
      Paint(*art.texture, [&](float u, float v) {
        if (!InRoundRect(u, v, 0.98f, 0.98f, 0.35f)) return kClear;
        if (!InRoundRect(u, v, 0.85f, 0.85f, 0.25f)) return dark;
        return fill;
      });
      break;
    }
    case PlaceholderKind::Background: {
      art.texture = std::make_shared<Texture2D>(64, 128, name);
      const Color32 top = Shade(base, 0.35f);
      const Color32 bottom = Shade(base, 0.15f);
      Paint(*art.texture, [&](float u, float v) {
        Color32 c = Color32::Lerp(bottom, top, (v + 1.0f) * 0.5f);
        // Grid lines one pixel wide, every 8 pixels both ways: only the first pixel centre of each
        // cell, at 0.0156 in u and 0.0078 in v, is under the threshold. The thresholds depend on
        // the 64 by 128 size and must change with it.
        const float gx = std::fmod(u + 1.0f, 0.25f), gy = std::fmod(v + 1.0f, 0.125f);
        if (gx < 0.02f || gy < 0.01f) c = Shade(c, 1.4f);
        return c;
      });
      break;
    }
    case PlaceholderKind::Effect: {
      art.texture = std::make_shared<Texture2D>(32, 32, name);
      Paint(*art.texture, [&](float u, float v) {
        const float d = std::sqrt(u * u + v * v);
        // Returning here also keeps the alpha below from going negative before its cast.
        if (d >= 1.0f) return kClear;
        Color32 c = Color32::Lerp(Color32(255, 255, 230, 255), base, d);
        c.a = static_cast<std::uint8_t>(std::lround((1.0f - d) * 255.0f));
        return c;
      });
      break;
    }
    case PlaceholderKind::Generic: {
      art.texture = std::make_shared<Texture2D>(32, 32, name);
      Paint(*art.texture, [&](float u, float v) {
        const bool check = ((u > 0) != (v > 0));
        if (std::fabs(u) > 0.85f || std::fabs(v) > 0.85f) return dark;
        return check ? base : light;
      });
      break;
    }
  }
  // Each kind must have set a texture by now; a new kind without a case would leave it null.
  art.texture->Apply();
  return art;
}

}  // namespace engine
