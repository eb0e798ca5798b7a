/*
 * Steps the patterns a gun has running: each entry of runs_ waits on its own stamp, and RunVolleys
 * moves on those whose wait is over. StartPattern queues a run, usually after taking its first
 * step itself. Step chooses between firing, pausing, resting and ending, and FireVolley turns the
 * volley index into angles and offsets for the gun's FireBullet. Runs point into the pattern
 * table, so the table must outlive them.
 */
#include "game/opponents/fire/volley_weapon.hpp"

#include <algorithm>

#include "engine/core/random.hpp"

namespace Game {

namespace {
constexpr int kSideWaveLength = 18;
constexpr int kSpiralTurn = 200;
}  // namespace

PatternRow& SetPattern(std::array<PatternRow, 15>& table, int n, int slot, int perVolley, int volleys, float pause,
                       float speed, VolleyRule rule) {
  PatternRow& row = table[static_cast<std::size_t>(n - 1)];
  row.number = n;
  row.slot = slot;
  row.perVolley = perVolley;
  row.volleys = volleys;
  row.pause = pause;
  row.speed = speed;
  row.rule = rule;
  return row;
}

// Stores the pointers, not the numbers, so both arrays must outlive the table.
PatternRow& ListAngles(PatternRow& row, const float* rotations, int count, const engine::Vector2* offsets) {
  row.rotations = rotations;
  row.rotationCount = count;
  row.offsets = offsets;
  return row;
}

void VolleyWeapon::StartPattern(const std::array<PatternRow, 15>& table, int n, int damage) {
  Run run;
  run.damage = damage;
  if (n == kLaserPattern) {
    if (engine::GameObject* warning = warningObject()) warning->SetActive(true);
    Begin(run, 0.25);
    runs_.push_back(run);
    return;
  }
  run.pattern = &table[static_cast<std::size_t>(n - 1)];
  if (run.pattern->randomStart) run.spinStart = engine::Random::Range(0, 360);
  // Done before the first step, so that End can turn the hover back on if that step already
  // finishes the run.
  if (run.pattern->stopsHover) SetHover(false);
  if (run.pattern->firstAfterFrame) {
    Begin(run, -1.0);
  } else if (!Step(run)) {
    End(run);
    return;
  }
  runs_.push_back(run);
}

void VolleyWeapon::Begin(Run& run, double seconds) {
  run.waitStart.Set();
  run.waitFor = seconds;
}

bool VolleyWeapon::Ready(const Run& run) const {
  // A negative wait is one frame: any later frame is due.
  return run.waitStart.Due(run.waitFor);
}

void VolleyWeapon::End(Run& run) {
  run.ended = true;
  // Rows with hoverBackAfter above 0 are left out because Step resumes their hover itself.
  if (run.pattern && run.pattern->stopsHover && run.pattern->hoverBackAfter <= 0.0) SetHover(true);
}

bool VolleyWeapon::Step(Run& run) {
  const PatternRow& pattern = *run.pattern;
  if (pattern.hoverBackAfter > 0.0 && run.volley >= pattern.volleys) {
    if (run.phase == 1) return false;
    // The first pause is over: the hover resumes, the run waits on.
    if (pattern.stopsHover) SetHover(true);
    run.phase = 1;
    Begin(run, pattern.hoverBackAfter);
    return true;
  }
  // Reached only once the last volley's pause is over, so the gap between sweeps is pause plus
  // sweepRest.
  if (run.sweepRest) {
    run.sweepRest = false;
    Begin(run, pattern.sweepRest);
    return true;
  }
  if (run.volley >= pattern.volleys) return false;
  FireVolley(run);
  ++run.volley;
  if (pattern.rule == VolleyRule::Sweep && run.volley % (2 * pattern.rotationCount) == 0) run.sweepRest = true;
  // Without a pause the run ends with its last volley; with one it stays in the list until that
  // pause is over.
  if (run.volley >= pattern.volleys && pattern.pause <= 0.0f) return false;
  Begin(run, pattern.pause);
  return true;
}

bool VolleyWeapon::StepLaser(Run& run) {
  switch (run.phase) {
    case 0:
      if (engine::GameObject* warning = warningObject()) warning->SetActive(false);
      run.phase = 1;
      Begin(run, 0.25);
      return true;
    case 1:
      // Adds 0.5 per blink: StartPattern shows the first warning, the values 0.5 to 2.0 show four
      // more, and 2.5 brings the beam, about 2.5 s after the start.
      run.laserCount += 0.5f;
      if (run.laserCount <= 2.0f) {
        if (engine::GameObject* warning = warningObject()) warning->SetActive(true);
        run.phase = 0;
        Begin(run, 0.25);
        return true;
      }
      if (engine::GameObject* laser = laserObject()) {
        laser->SetActive(true);
        ArmLaser(*laser);
      }
      run.phase = 2;
      Begin(run, 2.0);
      return true;
    default:
      if (engine::GameObject* laser = laserObject()) laser->SetActive(false);
      return false;
  }
}

void VolleyWeapon::FireVolley(Run& run) {
  const PatternRow& pattern = *run.pattern;
  // A refused volley still counts, since Step advances the index either way.
  if (!CanFire(pattern)) return;
  const engine::Vector3 origin = transform()->position();
  const int v = run.volley;
  float fan = 0.0f;
  for (int k = 0; k < pattern.perVolley; ++k) {
    engine::Vector3 at = origin;
    float rotation = 0.0f;
    switch (pattern.rule) {
      case VolleyRule::None: break;
      case VolleyRule::Ring: rotation = static_cast<float>(angles * k + 30 + run.spinStart); break;
      case VolleyRule::Listed:
        // The angle list wraps but offsets do not, so offsets need perVolley entries. With a spin
        // of 10, volley 3 is turned 30 degrees further than volley 0.
        rotation = pattern.rotations[k % pattern.rotationCount] + pattern.spin * static_cast<float>(v);
        if (pattern.offsets) {
          at.x += pattern.offsets[k].x;
          at.y += pattern.offsets[k].y;
        }
        break;
      case VolleyRule::RandomOffset: {
        const float x = engine::Random::Range(-0.5f, 0.5f);
        const float y = engine::Random::Range(-0.3f, 0.0f);
        at.x += x;
        at.y += y;
        break;
      }
      case VolleyRule::Sweep: {
        const int length = 2 * pattern.rotationCount;
        const int j = v % length;
        // Three angles give the indexes 0, 1, 2, 2, 1, 0, so the far end fires twice in a row.
        rotation = pattern.rotations[j < pattern.rotationCount ? j : length - 1 - j];
        break;
      }
      case VolleyRule::Spiral: {
        const int j = v < kSpiralTurn ? v : 2 * kSpiralTurn - v;
        rotation = static_cast<float>(angles * j + 10);
        break;
      }
      case VolleyRule::SideWave: {
        const int w = v % kSideWaveLength;
        const int i = w < kSideWaveLength / 2 ? w : kSideWaveLength - w;
        rotation = static_cast<float>(k == 0 ? 10 * i : -10 * i);
        break;
      }
      case VolleyRule::Fans:
        // The draw is kept outside the loop so that five bullets share it: bullet 7 is the third
        // of its fan, at rotations[1] + fan + 20.
        if (k % 5 == 0) fan = static_cast<float>(engine::Random::Range(0, 180));
        rotation = pattern.rotations[k / 5] + fan + static_cast<float>(10 * (k % 5));
        break;
      case VolleyRule::Hexagon:
        rotation = pattern.rotations[k / 2] + static_cast<float>(k % 2 == 0 ? -4 * v : 4 * v);
        break;
    }
    const float speed = pattern.scaled ? pattern.speed * SpeedFactor() : pattern.speed;
    FireBullet(pattern, k, at, rotation, run.damage, speed);
  }
}

void VolleyWeapon::RunVolleys() {
  // Runs started during the pass would join from the next frame.
  const std::size_t count = runs_.size();
  for (std::size_t i = 0; i < count && i < runs_.size(); ++i) {
    Run& run = runs_[i];
    // A run takes at most one step per call and its next wait starts from the current time, so a
    // long frame delays volleys instead of firing several.
    if (run.ended || !Ready(run)) continue;
    const bool going = run.pattern ? Step(run) : StepLaser(run);
    if (!going) End(run);
  }
  std::erase_if(runs_, [](const Run& run) { return run.ended; });
}

}  // namespace Game
