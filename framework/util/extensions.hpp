#pragma once
// Small routines over the engine's transforms, objects and graphics, two list routines and the
// callback chain AsyncExt::ForEachAsync. All are stateless, run on the main thread and change
// nothing but what they are given.
//
// Per-axis setters read the current vector of their quantity, replace (Set) or add to (Move)
// one component, and write the vector back; the other components stay as they were.

#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

// A graphic with a colour that can be read and written (UI images and their kin).
template <typename G>
concept ColouredGraphic = requires(G& g, engine::Color c) {
  { g.color() } -> std::convertible_to<engine::Color>;
  g.SetColor(c);
};

// A navigation agent that knows how far it still has to go and where it means to stop.
template <typename A>
concept NavigationAgent = requires(const A& a) {
  { a.remainingDistance() } -> std::convertible_to<float>;
  { a.stoppingDistance() } -> std::convertible_to<float>;
};

class PluginExtension {
 public:
  // World position.
  static void SetX(engine::Transform& t, float x);
  static void SetY(engine::Transform& t, float y);
  static void SetZ(engine::Transform& t, float z);
  // Local position.
  static void SetLocalX(engine::Transform& t, float x);
  static void SetLocalY(engine::Transform& t, float y);
  static void SetLocalZ(engine::Transform& t, float z);
  // Local scale.
  static void SetLocalScaleX(engine::Transform& t, float x);
  static void SetLocalScaleY(engine::Transform& t, float y);
  static void SetLocalScaleZ(engine::Transform& t, float z);
  // Local position, moved by a delta.
  static void MoveLocalX(engine::Transform& t, float deltaX);
  static void MoveLocalY(engine::Transform& t, float deltaY);
  static void MoveLocalZ(engine::Transform& t, float deltaZ);
  static void MoveLocalXYZ(engine::Transform& t, float deltaX, float deltaY, float deltaZ);
  // World position: x and y of `target`, z kept.
  static void SetPosition2D(engine::Transform& t, engine::Vector2 target);

  // Turns the transform about the z axis only, so that with `angle` 0 its own up axis points at
  // the world point `target`: atan2(dy, dx) in degrees + angle - 90.
  static void LookAt2D(engine::Transform& t, engine::Vector3 target, float angle = 0);
  static void LookAt2D(engine::Transform& t, const engine::Transform& target, float angle = 0);

  // `number` plus a uniform random value in [-number * percent, number * percent] (gameplay
  // random stream).
  static float DeltaPercent(float number, float percent);
  // `number` plus a uniform random value in [-delta, delta] (gameplay random stream).
  static float Delta(float number, float delta);

  // Runs `action` `count` times; nothing for 0 or less.
  template <typename F>
  static void Times(int count, F&& action) {
    for (int i = 0; i < count; ++i) action();
  }

  // Keeps the graphic's colour and sets its alpha.
  template <ColouredGraphic G>
  static void SetColorAlpha(G& image, float a) {
    engine::Color c = image.color();
    c.a = a;
    image.SetColor(c);
  }

  // Shuffles in place: Fisher-Yates from the end, with a random source seeded from the clock
  // at each call (independent of the gameplay and cosmetic streams).
  template <std::ranges::random_access_range R>
  static void Shuffle(R&& list) {
    engine::RandomStream rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    ShuffleWith(list, rng);
  }
  // The same with a given random source (for repeatable results).
  template <std::ranges::random_access_range R>
  static void ShuffleWith(R&& list, engine::RandomStream& rng) {
    auto first = std::ranges::begin(list);
    auto n = static_cast<int>(std::ranges::distance(list));
    while (n > 1) {
      const int k = rng.Range(0, n);  // 0..n-1
      --n;
      using std::swap;
      swap(first[k], first[n]);
    }
  }
};

class TransformExtensionMethods {
 public:
  // World position.
  static void SetPositionX(engine::Transform& t, float x);
  static void SetPositionY(engine::Transform& t, float y);
  static void SetPositionZ(engine::Transform& t, float z);
  // Local position.
  static void SetLocalPositionX(engine::Transform& t, float x);
  static void SetLocalPositionY(engine::Transform& t, float y);
  static void SetLocalPositionZ(engine::Transform& t, float z);
  // Local scale.
  static void SetLocalScaleX(engine::Transform& t, float x);
  static void SetLocalScaleY(engine::Transform& t, float y);
  static void SetLocalScaleZ(engine::Transform& t, float z);
  // World Euler angles in degrees.
  static void SetEulerAngleX(engine::Transform& t, float x);
  static void SetEulerAngleY(engine::Transform& t, float y);
  static void SetEulerAngleZ(engine::Transform& t, float z);
  // Local Euler angles in degrees.
  static void SetLocalEulerAngleX(engine::Transform& t, float x);
  static void SetLocalEulerAngleY(engine::Transform& t, float y);
  static void SetLocalEulerAngleZ(engine::Transform& t, float z);

  // Local position 0, local rotation the identity, local scale 1.
  static void ResetLocal(engine::Transform& t);
  static void SetUniformLocalScale(engine::Transform& t, float uniformScale);

  // Sets the local scale so that the world scale is one: (1, 1, 1) divided component-wise by
  // the local scale of every ancestor from the parent up to the root. Returns the new scale.
  static engine::Vector3 CounteractLocalScale(engine::Transform& t);
  // One step of it: `scale` divided by the parent's local scale, then the parent's step; the
  // root gives `scale` back.
  static engine::Vector3 CounteractLocalScaleRecursion(const engine::Transform& t, engine::Vector3 scale);

  // The world position projected by the main camera to screen pixels. Without a main camera:
  // an error line and (0, 0).
  static engine::Vector2 ScreenPos(const engine::Transform& t);
  // ScreenPos divided by the screen's width and height in pixels (0..1 on screen).
  static engine::Vector2 ScreenPosRate(const engine::Transform& t);

  // The first of the transform itself and its active descendants, depth first, whose object's
  // name equals `name` exactly (FindInAllChild) or contains it, case-sensitive (Fuzzy).
  static engine::Transform* FindInAllChild(engine::Transform& t, std::string_view name);
  static engine::Transform* FindInAllChildFuzzy(engine::Transform& t, std::string_view name);

  // The child found by the engine's child lookup (a direct child's name or a path "a/b");
  // when none, a new empty object named `name`, made a child and given ResetLocal().
  static engine::Transform* FindOrCreate(engine::Transform& t, std::string_view name);

  // Destroys the object of every direct child (they go at the end of the frame).
  static void DestroyAllChildren(engine::Transform& t);
};

class GameObjectExtension {
 public:
  // The object's component of type T, added when it has none.
  template <typename T>
  static T* GetOrAddComponent(engine::GameObject& g) {
    if (T* found = g.GetComponent<T>()) return found;
    return g.AddComponent<T>();
  }
};

class NavmeshAgentExtension {
 public:
  // True when the agent's remaining path distance is at most its stopping distance + 0.5.
  template <NavigationAgent A>
  static bool IsArrive(const A& agent) {
    return static_cast<float>(agent.remainingDistance()) <= static_cast<float>(agent.stoppingDistance()) + 0.5f;
  }
};

class AsyncExt {
 public:
  using Continuation = std::function<void()>;

  // Runs `block(item, next)` over the items one after another: each item starts only when the
  // previous block calls its continuation `next`; after the last item `cb()` runs. The items
  // are taken (copied or moved) into the chain, which keeps them and one shared position, so
  // that a block may hold `next` and call it later, after the caller has returned.
  //
  // - A block that calls `next` at once runs the rest inside that call (one level per item).
  // - An empty list runs `cb` at once.
  // - A block that never calls `next` stops the chain there; `cb` never runs.
  // - Every call of a continuation advances the shared position: calling one twice skips an
  //   item, and a call after the end runs `cb` again.
  // Nothing here starts a thread or a routine.
  template <std::ranges::input_range R, typename Block, typename Callback>
  static void ForEachAsync(R&& list, Block block, Callback cb) {
    using Item = std::ranges::range_value_t<R>;
    static_assert(std::is_invocable_v<Block&, Item&, Continuation>, "block takes an item and a continuation");
    auto chain = std::make_shared<Chain<Item, Block, Callback>>(std::move(block), std::move(cb));
    if constexpr (std::is_rvalue_reference_v<R&&> && !std::is_const_v<std::remove_reference_t<R>>)
      for (auto&& item : list) chain->items.push_back(std::move(item));
    else
      for (const auto& item : list) chain->items.push_back(item);
    Chain<Item, Block, Callback>::Step(chain);
  }

 private:
  template <typename Item, typename Block, typename Callback>
  struct Chain {
    Chain(Block b, Callback c) : block(std::move(b)), cb(std::move(c)) {}
    std::vector<Item> items;
    std::size_t next = 0;
    Block block;
    Callback cb;

    static void Step(const std::shared_ptr<Chain>& self) {
      if (self->next >= self->items.size()) {
        self->cb();
        return;
      }
      Item& item = self->items[self->next++];
      self->block(item, Continuation([self] { Step(self); }));
    }
  };
};
