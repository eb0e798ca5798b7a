#pragma once
// SliderColors: colours an image by the value of the slider on its object, along a ramp of
// colours spread evenly over 0..1 (by default red, yellow, green). Between two colours of the
// ramp the colour is their linear mix; values from 1 up to the next step past the ramp show the
// last colour, values beyond that the first.
//
// Values below 0 and values that are not a number show the first colour. With no colours the
// image keeps its colour (one log line); with no slider ("Slider null") or no image the
// component does nothing.

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"

class SliderColors : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> target;  // none: the first active image on the object or below
  std::vector<engine::Color> colors{engine::Color::Red(), engine::Color::Yellow(), engine::Color::Green()};

  void OnValueChanged(float value);

  // The colour of the ramp at `value` (colors must not be empty).
  static engine::Color RampColor(const std::vector<engine::Color>& colors, float value);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Slider> mSlider_;
  int listener_ = 0;
  bool warnedEmpty_ = false;
};
