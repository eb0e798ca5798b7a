// Routines (coroutines owned by a behaviour) and timed invocations.
#include <algorithm>

#include "engine/core/engine_state.hpp"

namespace engine {

namespace detail {

struct RoutineOps {
  static void DetachFromOwner(RoutineRecord* r) {
    if (!r->owner) return;
    auto& list = r->owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
    r->owner = nullptr;
  }
};

namespace {

// Time comparisons allow for the rounding of summed frame steps.
constexpr double kTimeSlack = 1e-9;

void DetachFromOwner(RoutineRecord* r) { RoutineOps::DetachFromOwner(r); }

void DestroyFrame(RoutineRecord* r) {
  if (r->handle) {
    Routine::Handle h = r->handle;
    r->handle = {};
    h.destroy();
  }
}

void MarkFinished(RoutineRecord* r) {
  // The wait's condition may be running right now: it goes with the record.
  r->finished = true;
  r->wait.kind = WaitKind::None;
  if (r->state) ++r->state->finishedRoutines;
  DetachFromOwner(r);
}

// The routine ended by itself: wake the routines waiting on it, in this same step.
void Complete(RoutineRecord* r) {
  if (r->error) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(r->error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    const std::string owner = r->owner ? r->owner->ToString() : std::string("?");
    Log::Exception("Routine " + (r->name.empty() ? std::string("(unnamed)") : "\"" + r->name + "\"") + " of " + owner +
                   ": " + what);
    r->error = nullptr;
  }
  MarkFinished(r);
  DestroyFrame(r);
  std::vector<RoutineRecord*> waiters = std::move(r->waiters);
  r->waiters.clear();
  for (RoutineRecord* w : waiters) {
    if (w->finished || w->wait.kind != WaitKind::Routine || w->awaited.get() != r) continue;
    w->awaited.reset();
    w->ownsAwaited = false;
    ResumeRecord(w);
  }
}

}  // namespace

void ResumeRecord(RoutineRecord* r) {
  if (r->finished || !r->handle) return;
  r->wait.kind = WaitKind::None;
  r->wait.condition = nullptr;
  r->running = true;
  r->handle.resume();
  r->running = false;
  if (r->finished) {
    // Stopped while it ran: its frame goes now that it is suspended.
    DestroyFrame(r);
    return;
  }
  if (r->handle.done() || r->error) Complete(r);
}

void StopRecord(RoutineRecord* r) {
  if (r->finished) return;
  MarkFinished(r);
  if (r->awaited) {
    auto& ws = r->awaited->waiters;
    ws.erase(std::remove(ws.begin(), ws.end(), r), ws.end());
    if (r->ownsAwaited) StopRecord(r->awaited.get());
    r->awaited.reset();
  }
  // Routines waiting on this one go on at the next routine step.
  std::vector<RoutineRecord*> waiters = std::move(r->waiters);
  r->waiters.clear();
  for (RoutineRecord* w : waiters) {
    if (w->finished || w->awaited.get() != r) continue;
    w->awaited.reset();
    w->wait.kind = WaitKind::Ready;
  }
  if (!r->running) DestroyFrame(r);
}

}  // namespace detail

// ------------------------------------------------------------------ Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.Release();
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  if (record) record->error = std::current_exception();
}

Routine::HandleAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle) {
  return HandleAwaiter{handle.record_};
}

void Routine::WaitAwaiter::await_suspend(Handle handle) {
  detail::RoutineRecord* r = handle.promise().record;
  if (!r) return;
  Engine::State& s = *r->state;
  r->wait = std::move(wait);
  r->waitFrame = s.frame;
  r->waitFixedStep = s.inFixed ? s.fixedStepIndex : s.fixedStepIndex + 1;
  r->waitStart = r->wait.kind == WaitKind::RealSeconds ? s.realTime : s.time;
}

bool Routine::HandleAwaiter::await_ready() const noexcept { return !target || target->finished; }

bool Routine::HandleAwaiter::await_suspend(Handle handle) {
  detail::RoutineRecord* r = handle.promise().record;
  if (!r || target.get() == r) {
    Log::Error("Routine \"" + (r ? r->name : std::string()) + "\" cannot wait on itself");
    return false;
  }
  r->wait = Wait{WaitKind::Routine, 0, {}};
  r->awaited = target;
  r->ownsAwaited = false;
  target->waiters.push_back(r);
  return true;
}

bool Routine::ChildAwaiter::await_suspend(Handle handle) {
  detail::RoutineRecord* r = handle.promise().record;
  Routine routine(child);
  if (!r || !r->owner) return false;
  RoutineHandle started = r->owner->StartRoutine(std::move(routine));
  if (!started.IsRunning()) return false;  // ended before its first wait: go straight on
  auto record = started.record_;
  r->wait = Wait{WaitKind::Routine, 0, {}};
  r->awaited = record;
  r->ownsAwaited = true;
  record->waiters.push_back(r);
  return true;
}

bool RoutineHandle::IsRunning() const { return record_ && !record_->finished; }

const std::string& RoutineHandle::name() const {
  static const std::string empty;
  return record_ ? record_->name : empty;
}

// ------------------------------------------------------------------ Behaviour: routines

RoutineHandle Behaviour::Launch(std::string_view name, Routine routine) {
  if (!routine.valid()) {
    Log::Error("StartRoutine: " + ToString() + " was given an empty routine");
    return {};
  }
  if (!IsAlive() || IsDestroying()) {
    Log::Warning("StartRoutine: " + ToString() + " is destroyed or being destroyed; the routine does not start");
    return {};
  }
  if (!gameObject()->activeInHierarchy()) {
    Log::Warning("StartRoutine: " + gameObject()->ToString() + " is inactive; routine \"" + std::string(name) +
                 "\" does not start");
    return {};
  }
  Engine::State* s = detail::StateOrLog("StartRoutine");
  if (!s) return {};
  auto record = std::make_shared<detail::RoutineRecord>();
  record->handle = routine.Release();
  record->handle.promise().record = record.get();
  record->state = s;
  record->owner = this;
  record->name = std::string(name);
  s->routines.push_back(record);
  routines_.push_back(record.get());
  DispatchScope scope(*s);
  detail::ResumeRecord(record.get());
  return RoutineHandle(record);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Launch({}, std::move(routine)); }

RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine routine) { return Launch(name, std::move(routine)); }

RoutineHandle Behaviour::StartRoutine(std::string_view name) {
  for (auto& [registered, factory] : routineFactories_)
    if (registered == name) return Launch(name, factory());
  Log::Error("StartRoutine: " + ToString() + " has no routine registered as \"" + std::string(name) + "\"");
  return {};
}

void Behaviour::RegisterRoutine(std::string name, std::function<Routine()> factory) {
  for (auto& entry : routineFactories_)
    if (entry.first == name) {
      entry.second = std::move(factory);
      return;
    }
  routineFactories_.emplace_back(std::move(name), std::move(factory));
}

bool Behaviour::StopRoutine(const RoutineHandle& handle) {
  if (!handle) {
    Log::Warning("StopRoutine: " + ToString() + " was given an empty routine handle");
    return false;
  }
  detail::RoutineRecord* r = handle.record_.get();
  if (r->finished) {
    Log::Warning("StopRoutine: routine \"" + r->name + "\" of " + ToString() + " already ended or was stopped");
    return false;
  }
  if (r->owner != this) {
    Log::Warning("StopRoutine: routine \"" + r->name + "\" is not owned by " + ToString());
    return false;
  }
  detail::StopRecord(r);
  return true;
}

int Behaviour::StopRoutine(std::string_view name) {
  int stopped = 0;
  std::vector<detail::RoutineRecord*> list = routines_;
  for (detail::RoutineRecord* r : list)
    if (!r->finished && r->name == name) {
      detail::StopRecord(r);
      ++stopped;
    }
  return stopped;
}

void Behaviour::StopAllRoutines() {
  while (!routines_.empty()) detail::StopRecord(routines_.back());
}

// ------------------------------------------------------------------ Behaviour: invocations

void Behaviour::Invoke(std::string name, double delay, std::function<void()> action) {
  Engine::State* s = detail::StateOrLog("Invoke");
  if (!s) return;
  if (!IsAlive() || IsDestroying() || !action) {
    Log::Error("Invoke \"" + name + "\": " + ToString() + (action ? " is destroyed" : " was given no action"));
    return;
  }
  auto inv = std::make_unique<detail::Invocation>();
  inv->owner = this;
  inv->name = std::move(name);
  inv->action = std::move(action);
  inv->due = s->time + std::max(0.0, delay);
  inv->frame = s->frame;
  s->invocations.push_back(std::move(inv));
  ++pendingInvokes_;
}

void Behaviour::InvokeRepeating(std::string name, double delay, double period, std::function<void()> action) {
  if (period < 0.00001) {
    Log::Error("InvokeRepeating \"" + name + "\" on " + ToString() + ": the period must be at least 0.00001 s");
    return;
  }
  const std::size_t before = Engine::Current() ? Engine::Current()->state().invocations.size() : 0;
  Invoke(std::move(name), delay, std::move(action));
  Engine::State* s = Engine::Current() ? &Engine::Current()->state() : nullptr;
  if (s && s->invocations.size() > before) {
    s->invocations.back()->repeating = true;
    s->invocations.back()->period = period;
  }
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (pendingInvokes_ == 0) return;
  if (Engine* e = Engine::Current()) {
    const std::string key(name);
    e->state().CancelInvocations(this, &key);
  }
}

void Behaviour::CancelInvoke() {
  if (pendingInvokes_ == 0) return;
  if (Engine* e = Engine::Current()) e->state().CancelInvocations(this, nullptr);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  if (pendingInvokes_ == 0) return false;
  Engine* e = Engine::Current();
  if (!e) return false;
  for (const auto& inv : e->state().invocations)
    if (!inv->done && inv->owner == this && inv->name == name) return true;
  return false;
}

bool Behaviour::IsInvoking() const { return pendingInvokes_ > 0; }

// ------------------------------------------------------------------ scheduler steps

void Engine::State::CancelInvocations(Behaviour* owner, const std::string* name) {
  for (auto& inv : invocations) {
    if (inv->done || inv->owner != owner || (name && inv->name != *name)) continue;
    // The action may be the one running right now: it is released with the entry later.
    inv->done = true;
    ++doneInvocations;
    --owner->pendingInvokes_;
  }
}

void Engine::State::RunInvocations() {
  const std::size_t count = invocations.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::Invocation* inv = invocations[i].get();
    if (inv->done || inv->frame >= frame || time + detail::kTimeSlack < inv->due) continue;
    Behaviour* owner = inv->owner;
    if (!inv->repeating) {
      inv->done = true;
      ++doneInvocations;
      --owner->pendingInvokes_;
      std::function<void()> action = std::move(inv->action);
      inv->action = nullptr;
      ENGINE_HOOK(owner, ("Invoke \"" + inv->name + "\"").c_str(), action());
    } else {
      inv->due += inv->period;
      inv->frame = frame;
      ENGINE_HOOK(owner, ("InvokeRepeating \"" + inv->name + "\"").c_str(), inv->action());
    }
  }
}

void Engine::State::RunFrameRoutines() {
  const std::size_t count = routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::RoutineRecord* r = routines[i].get();
    if (r->finished || r->running) continue;
    bool ready = false;
    const Wait& w = r->wait;
    switch (w.kind) {
      case WaitKind::Ready: ready = true; break;
      case WaitKind::NextFrame: ready = frame > r->waitFrame; break;
      case WaitKind::Frames: ready = frame >= r->waitFrame + std::max<std::int64_t>(1, static_cast<std::int64_t>(w.amount)); break;
      case WaitKind::ScaledSeconds: ready = frame > r->waitFrame && time - r->waitStart + detail::kTimeSlack >= w.amount; break;
      case WaitKind::RealSeconds: ready = frame > r->waitFrame && realTime - r->waitStart + detail::kTimeSlack >= w.amount; break;
      case WaitKind::Until:
      case WaitKind::While:
        if (frame > r->waitFrame) {
          bool value = false;
          try {
            value = w.condition ? w.condition() : true;
          } catch (const std::exception& e) {
            Log::Exception("Routine \"" + r->name + "\": its wait condition failed: " + e.what());
            detail::StopRecord(r);
            continue;
          }
          ready = (w.kind == WaitKind::Until) == value;
        }
        break;
      default: break;
    }
    if (ready) detail::ResumeRecord(r);
  }
}

void Engine::State::RunFixedStepRoutines() {
  const std::size_t count = routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::RoutineRecord* r = routines[i].get();
    if (!r->finished && !r->running && r->wait.kind == WaitKind::FixedStep && fixedStepIndex >= r->waitFixedStep)
      detail::ResumeRecord(r);
  }
}

void Engine::State::RunEndOfFrameRoutines() {
  const std::size_t count = routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::RoutineRecord* r = routines[i].get();
    if (!r->finished && !r->running && r->wait.kind == WaitKind::EndOfFrame) detail::ResumeRecord(r);
  }
}

void Engine::State::CompactRoutines() {
  if (dispatchDepth > 1) return;
  if (finishedRoutines > 0) {
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const auto& r) { return r->finished; }),
                   routines.end());
    finishedRoutines = 0;
  }
  if (doneInvocations > 0) {
    invocations.erase(std::remove_if(invocations.begin(), invocations.end(), [](const auto& i) { return i->done; }),
                      invocations.end());
    doneInvocations = 0;
  }
}

}  // namespace engine
