#pragma once
// What the data services ask of the screens. The home page and the leaderboard reward dialog
// set these when they come to life; until then the services do without them (see each user).

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/sprite.hpp"
#include "game/data/item.hpp"

namespace UI {

// The home page (HomeController) as the services see it.
class IHomePage {
 public:
  virtual ~IHomePage() = default;
  // After `delay` seconds runs `callback` as soon as no dialog is stacked over the home page.
  virtual void WaitShowDialog(std::function<void()> callback, float delay) = 0;
};

struct ScreenSeams {
  // The live home page, or none (HomeController: its live instance).
  static inline std::function<IHomePage*()> HomePage;
  // Opens the leaderboard reward dialog over the current screen with the items; the dialog
  // grants them and shows them (LeaderBoardGetReward.Show).
  static inline std::function<void(std::vector<Item>)> ShowLeaderBoardReward;

  // The sprite catalogue of equipment, chips and pilots (PlaneSprite.GetSpriteById): the sprite
  // named by the decimal text of the id, or none.
  static inline std::function<std::shared_ptr<engine::Sprite>(int id)> PlaneSpriteById;
  // The quality frame of a grade (PlaneSprite.GetQuality), or none.
  static inline std::function<std::shared_ptr<engine::Sprite>(int quality)> QualityFrame;

  static IHomePage* LiveHomePage() { return HomePage ? HomePage() : nullptr; }
  // The catalogue's sprite of `id`; none while no catalogue lives.
  static std::shared_ptr<engine::Sprite> PlaneSprite(int id) { return PlaneSpriteById ? PlaneSpriteById(id) : nullptr; }
};

}  // namespace UI
