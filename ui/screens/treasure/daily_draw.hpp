#pragma once
// What the lucky wheel and the treasure hunt share: a list drawn once a local day into the
// profile from sets of the configuration, the opening of a dialog over the main stack's
// backdrop, and the test of a view lying in the stack's top group (where Escape reaches it).

#include <cstdint>

#include "engine/core/transform.hpp"
#include "game/data/game_data.hpp"

namespace UI {

// A list kept in the profile with the time it was drawn.
struct DailyDraw {
  // The configuration entry: an array of sets, each a list to draw.
  const char* config;
  std::int64_t (GameData::*time)() const;
  void (GameData::*setTime)(std::int64_t);
  GameData::JArrayPtr (GameData::*list)() const;
  void (GameData::*setList)(GameData::JArrayPtr);
  // A stored list that reads as one, and a set of the configuration fit to be drawn.
  bool (*reads)(const GameData::JArrayPtr&);
  bool (*drawable)(const GameData::JArrayPtr&);
  // The warnings when the entry has no sets and when the set picked is not fit.
  const char* noSets;
  const char* badSet;
};

// Draws the day's list when the stored one is from before today's local midnight or does not
// read: one of the sets with equal chances, its entries shuffled (each time one of those left,
// with equal chances, goes to the end). True when it drew one and stored it with the time now.
bool RedrawForToday(const DailyDraw& draw);

// Opens `path` over "UI/AlphaBG" on the main stack; a warning without one.
void OverlayOnBackdrop(const char* path);

// `t` or one of its parents is a live view of the main stack's top group.
bool InTopGroup(const engine::Transform* t);

}  // namespace UI
