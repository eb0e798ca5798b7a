#pragma once
// The gallery's pictures of the formations: each entry boots "Main", starts level 1 with its
// waves held back, makes one formation once play begins, and stops the battle's clock when the
// formation is as old as the entry says, so that the picture shows that moment.

namespace Game {

class FormationGallery {
 public:
  // Adds an entry "Play_<template name>" per formation to the screen gallery.
  static void RegisterEntries();
};

}  // namespace Game
