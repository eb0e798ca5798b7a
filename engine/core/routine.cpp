// Routines (coroutines owned by a behaviour) and timed invocations.
#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>

#include "engine/core/engine_state.hpp"

namespace engine {

namespace detail {

// Removes a record from its behaviour's routines_ list, whose entries sit in start order at the
// index kept in ownerSlot. The slot becomes a null hole instead of being erased, so the other
// records' slots stay right. Clearing r->owner makes a second call do nothing.
struct RoutineOps {
  static void DetachFromOwner(RoutineRecord* r) {
    Behaviour* owner = r->owner;
    if (!owner) return;
    auto& list = owner->routines_;
    list[r->ownerSlot] = nullptr;
    r->owner = nullptr;
    --owner->runningRoutines_;
    while (!list.empty() && !list.back()) list.pop_back();
    // Trailing holes are gone by now, so a list that isn't empty ends in a running routine, which
    // StopAllRoutines and StopRoutine(name) rely on when they call back(). Holes further in are
    // squeezed out once they pass 32 and make up over half the list: 70 slots with 30 running
    // leave 40 holes, and the list shrinks to 30 with fresh slots in the same order.
    const std::size_t holes = list.size() - static_cast<std::size_t>(owner->runningRoutines_);
    if (holes > 32 && holes * 2 > list.size()) {
      std::size_t out = 0;
      for (RoutineRecord* entry : list)
        if (entry) {
          entry->ownerSlot = out;
          list[out++] = entry;
        }
      list.resize(out);
    }
  }
};

namespace {

// Time comparisons allow for the rounding of summed frame steps.
constexpr double kTimeSlack = 1e-9;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- recycled coroutine frames: free lists by size class of 64 bytes, up to 2 KiB ----
constexpr std::size_t kFrameGrain = 64;
// 32 classes of 64 bytes cover frames up to 2048 bytes.
constexpr std::size_t kFrameClasses = 32;
// The limit counts bytes, not frames, so small classes keep more of them: 1024 frames of 256
// bytes, but only 128 of 2048.
constexpr std::size_t kCachedFrameBytesPerClass = 256 * 1024;
// ---- recycled records ----
constexpr std::size_t kCachedRecords = 2048;

// The link is written into the freed frame itself, so a cached frame costs no extra memory.
struct FreeBlock {
  FreeBlock* next;
};

// Frames and records waiting for reuse. frames[i] heads the list for blocks of (i + 1) * 64 bytes.
// No lock guards these lists, so routines must be made and destroyed on one thread.
struct RoutinePools {
  std::array<FreeBlock*, kFrameClasses> frames{};
  std::array<std::size_t, kFrameClasses> frameCounts{};
  std::size_t cachedFrameBytes = 0;
  std::vector<RoutineRecord*> records;
};

// Kept for the life of the process (handles may outlive every engine).
RoutinePools& Pools() {
  static RoutinePools* pools = [] {
    auto* p = new RoutinePools;
    p->records.reserve(kCachedRecords);
    return p;
  }();
  return *pools;
}

// The record comes with its fields at rest, either new or cleaned by Recycle; the caller must take
// the first reference itself.
RoutineRecord* AcquireRecord() {
  auto& free = Pools().records;
  if (free.empty()) return new RoutineRecord;
  RoutineRecord* r = free.back();
  free.pop_back();
  return r;
}

// Runs when the last reference goes. Everything that may hold user objects (frame, awaited record,
// condition, error) is let go before the record enters the free list, while the cleared name and
// waiters keep their storage for the next use.
void Recycle(RoutineRecord* r) {
  if (r->handle) {
    // The handle is cleared before destroy(), because the destructors of the routine's locals run
    // inside it and must not find a handle to a frame that is going away.
    Routine::Handle h = r->handle;
    r->handle = {};
    h.destroy();
  }
  r->awaited.reset();
  r->wait = Wait{};
  r->error = nullptr;
  r->waiters.clear();
  r->name.clear();
  r->state = nullptr;
  r->owner = nullptr;
  r->ownsAwaited = r->running = r->finished = false;
  r->queue = -1;
  r->seq = r->passMark = 0;
  auto& free = Pools().records;
  if (free.size() < kCachedRecords)
    free.push_back(r);
  else
    delete r;
}

// A list borrowed from the state for the length of a scope.
class Scratch {
 public:
  // Scopes must end in the reverse order of their start, as locals do: each takes the list at the
  // current depth and gives it back cleared, with its storage kept. An outer scope still points at
  // its own list when a nested one adds another, so the container must not move its elements when
  // it grows.
  explicit Scratch(Engine::State& s) : state_(s) {
    if (s.recordScratchDepth == s.recordScratch.size()) s.recordScratch.emplace_back();
    list_ = &s.recordScratch[s.recordScratchDepth++];
  }
  ~Scratch() {
    list_->clear();
    --state_.recordScratchDepth;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<RoutineRecord*>& list() { return *list_; }

 private:
  Engine::State& state_;
  std::vector<RoutineRecord*>* list_;
};

void DetachFromOwner(RoutineRecord* r) { RoutineOps::DetachFromOwner(r); }

// Ends the coroutine and runs the destructors of its locals. It must not be called while the
// routine is executing; StopRecord leaves that case to ResumeRecord.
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
  // The engine's reference moves to finishedRecords, so the record outlives this step, and callers
  // may go on using r until CompactRoutines releases it.
  if (Engine::State* s = r->state) {
    s->DequeueWait(r);
    ++s->finishedRoutines;
    --s->liveRoutines;
    s->finishedRecords.push_back(r);  // takes over the engine's reference
  }
  r->wait.kind = WaitKind::None;
  DetachFromOwner(r);
}

// After the waiters of a record were woken from a borrowed list, the record takes its own list
// back (emptied), so that records keep the storage of their waiters from one use to the next.
void KeepWaiterStorage(RoutineRecord* r, std::vector<RoutineRecord*>& borrowed) {
  if (!r->waiters.empty()) return;
  r->waiters.swap(borrowed);
  r->waiters.clear();
}

// The routine ended by itself: wake the routines waiting on it, in this same step.
void Complete(RoutineRecord* r) {
  // The error is logged before MarkFinished, since that detaches the record and the owner could no
  // longer be named.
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
  // The frame goes before the waiters resume, so the locals of the ended routine are already
  // destroyed when they go on.
  DestroyFrame(r);
  Scratch waiters(*r->state);
  // The list is swapped out because resumed waiters run user code, which may stop other routines
  // or change waits while the loop is under way.
  waiters.list().swap(r->waiters);
  for (RoutineRecord* w : waiters.list()) {
    // An earlier waiter in this loop may have stopped this one or given it another wait; it is
    // resumed only if it still waits on r.
    if (w->finished || w->wait.kind != WaitKind::Routine || w->awaited.get() != r) continue;
    w->awaited.reset();
    w->ownsAwaited = false;
    ResumeRecord(w);
  }
  KeepWaiterStorage(r, waiters.list());
}

}  // namespace

void RetainRecord(RoutineRecord* record) noexcept { ++record->refs; }

// At zero the record goes back to the pool at once, so the caller must not touch it afterwards.
void ReleaseRecord(RoutineRecord* record) noexcept {
  if (--record->refs == 0) Recycle(record);
}

// Counts the cached frames and the record structs themselves, without the strings and vectors the
// records hold.
std::size_t CachedRoutineBytes() {
  const RoutinePools& p = Pools();
  return p.cachedFrameBytes + p.records.size() * sizeof(RoutineRecord);
}

// Runs a routine up to its next wait or its end. Its queue entry and condition are dropped first,
// so the old wait can't wake it a second time.
void ResumeRecord(RoutineRecord* r) {
  if (r->finished || !r->handle) return;
  if (r->state) r->state->DequeueWait(r);
  r->wait.kind = WaitKind::None;
  r->wait.condition = nullptr;
  // While this is set, StopRecord marks the routine finished but leaves the frame alone, since
  // destroying a coroutine that isn't suspended is undefined. The check after resume() then
  // destroys it.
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

// Ends a routine from outside. Unlike Complete, it doesn't resume the waiters here but queues them
// as Ready, so none of them runs inside the caller's stop.
void StopRecord(RoutineRecord* r) {
  if (r->finished) return;
  // Marking comes first, so that a stop of the same routine reached from the calls below returns
  // at once.
  MarkFinished(r);
  if (r->awaited) {
    auto& ws = r->awaited->waiters;
    // The waiters hold plain pointers without a reference, so r must be taken out of the awaited
    // record's list before r can be recycled.
    ws.erase(std::remove(ws.begin(), ws.end(), r), ws.end());
    // A child started by awaiting a Routine ends with its parent; a routine awaited through a
    // handle runs on.
    if (r->ownsAwaited) StopRecord(r->awaited.get());
    r->awaited.reset();
  }
  // Routines waiting on this one go on at the next routine step.
  Scratch waiters(*r->state);
  waiters.list().swap(r->waiters);
  for (RoutineRecord* w : waiters.list()) {
    if (w->finished || w->awaited.get() != r) continue;
    w->awaited.reset();
    w->wait.kind = WaitKind::Ready;
    if (w->state) w->state->EnqueueWait(w);
  }
  KeepWaiterStorage(r, waiters.list());
  if (!r->running) DestroyFrame(r);
}

// ------------------------------------------------------------------ queues

namespace {
// The standard heap functions keep the greatest element in front, so "later" as the ordering puts
// the smallest key there; equal keys come out in the order the routines started.
bool LaterKey(const WaitEntry& a, const WaitEntry& b) { return a.key > b.key || (a.key == b.key && a.seq > b.seq); }
}  // namespace

// Each entry holds its own reference to the record, so even a stale entry points at a valid one
// until Drop. An ordered queue is only appended to and therefore needs keys that never fall from
// one push to the next; the other kind is a heap.
void RoutineQueue::Push(RoutineRecord* r, double key) {
  RetainRecord(r);
  entries_.push_back(WaitEntry{key, r->seq, r->waitStamp, r});
  if (!ordered_) std::push_heap(entries_.begin(), entries_.end(), LaterKey);
}

void RoutineQueue::Drop(const WaitEntry& e) { ReleaseRecord(e.record); }

// A cancelled wait leaves its entry in the queue and is only counted here, which spares a search.
// Compaction starts above 64 stale entries that are more than half the queue: 65 of 129 trigger
// it, 65 of 130 don't.
void RoutineQueue::NoteStale() {
  ++stale_;
  if (stale_ > 64 && stale_ * 2 > size()) Compact();
}

void RoutineQueue::Clear() {
  // Dropping an entry may release a record and run user destructors, so the loop works on a list
  // of its own. It starts at head_, as TakeDue has already released the entries before that.
  std::vector<WaitEntry> entries = std::move(entries_);
  entries_.clear();
  for (std::size_t i = head_; i < entries.size(); ++i) {
    entries[i].record->waitStamp = 0;
    entries[i].record->queue = -1;
    Drop(entries[i]);
  }
  head_ = stale_ = 0;
}

// Keeps the live entries in their order, which is all an ordered queue needs; a heap has to be
// rebuilt because its positions shifted.
void RoutineQueue::Compact() {
  std::size_t out = 0;
  for (std::size_t i = head_; i < entries_.size(); ++i) {
    if (entries_[i].live())
      entries_[out++] = entries_[i];
    else
      Drop(entries_[i]);
  }
  entries_.resize(out);
  head_ = 0;
  stale_ = 0;
  if (!ordered_) std::make_heap(entries_.begin(), entries_.end(), LaterKey);
}

// Moves the records whose key is at most bound into out, as pairs of start number and record, and
// discards stale entries on the way. The pairs arrive in key order; Engine::State::TakeDue sorts
// them by start.
void RoutineQueue::TakeDue(double bound, std::uint64_t passMark,
                           std::vector<std::pair<std::uint64_t, RoutineRecord*>>& out) {
  auto take = [&](const WaitEntry& e) {
    if (e.live()) {
      e.record->waitStamp = 0;
      e.record->queue = -1;
      e.record->passMark = passMark;
      out.emplace_back(e.seq, e.record);
    } else if (stale_ > 0) {
      --stale_;
    }
    Drop(e);  // a live record keeps the engine's reference
  };
  if (ordered_) {
    // Indexes, not iterators: dropping a record may run code that queues another wait.
    while (head_ < entries_.size() && entries_[head_].key <= bound) {
      const WaitEntry e = entries_[head_++];
      take(e);
    }
    // Taken entries stay in front of head_ and are erased in bulk, once there are more than 1024
    // of them and they fill over half the list, so that taking one entry doesn't shift all the
    // others.
    if (head_ == entries_.size()) {
      entries_.clear();
      head_ = 0;
    } else if (head_ > 1024 && head_ * 2 > entries_.size()) {
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  } else {
    while (!entries_.empty() && entries_.front().key <= bound) {
      std::pop_heap(entries_.begin(), entries_.end(), LaterKey);
      const WaitEntry e = entries_.back();
      entries_.pop_back();
      take(e);
    }
  }
}

void InvocationQueue::Push(Invocation* inv) {
  heap_.push_back(inv);
  inv->queueIndex = heap_.size() - 1;
  SiftUp(inv->queueIndex);
}

// The last entry fills the gap. It comes from another branch of the heap, so it may be too small
// or too large for the new place, and both directions are tried.
void InvocationQueue::Remove(Invocation* inv) {
  const std::size_t i = inv->queueIndex;
  Invocation* last = heap_.back();
  heap_.pop_back();
  if (last == inv) return;
  Place(i, last);
  SiftUp(i);
  // The index is read again from the entry, since SiftUp may have moved it away from i.
  SiftDown(last->queueIndex);
}

// For an entry whose queueKey was changed in place; at most one of the two calls moves it.
void InvocationQueue::Update(Invocation* inv) {
  SiftUp(inv->queueIndex);
  SiftDown(inv->queueIndex);
}

void InvocationQueue::SiftUp(std::size_t i) {
  Invocation* inv = heap_[i];
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!Less(inv, heap_[parent])) break;
    Place(i, heap_[parent]);
    i = parent;
  }
  Place(i, inv);
}

void InvocationQueue::SiftDown(std::size_t i) {
  Invocation* inv = heap_[i];
  const std::size_t n = heap_.size();
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && Less(heap_[child + 1], heap_[child])) ++child;
    if (!Less(heap_[child], inv)) break;
    Place(i, heap_[child]);
    i = child;
  }
  Place(i, inv);
}

// Lists the due entries without removing them. A parent's key is never above its children's, so
// the search stops below an entry that isn't due, and the cost follows the number due and not the
// heap's size. With keys 1, 3, 2, 5, 4 and bound 3 it takes 1, 3, 2 and rejects 5 and 4.
void InvocationQueue::CollectDue(double bound, std::vector<Invocation*>& out) const {
  if (heap_.empty() || !(heap_[0]->queueKey <= bound)) return;
  const std::size_t first = out.size();
  out.push_back(heap_[0]);
  // The output doubles as the work list: entries appended here have their own children examined
  // later in the same loop.
  for (std::size_t k = first; k < out.size(); ++k) {
    const std::size_t i = out[k]->queueIndex;
    for (std::size_t c = 2 * i + 1; c <= 2 * i + 2 && c < heap_.size(); ++c)
      if (heap_[c]->queueKey <= bound) out.push_back(heap_[c]);
  }
}

namespace {
bool LaterStart(const std::pair<std::uint64_t, RoutineRecord*>& a, const std::pair<std::uint64_t, RoutineRecord*>& b) {
  return a.first > b.first;
}
}  // namespace

void RoutinePass::Offer(RoutineRecord* r) {
  // Lets a routine into the running pass only if its turn is still ahead, it started before the
  // pass did, and the pass hasn't taken it yet. With current 5 and limit 9, routine 7 joins, while
  // 4 and 9 wait for a later pass. So a pass handles a routine at most once and can't loop
  // forever.
  if (r->seq <= current || r->seq >= limit || r->passMark == mark) return;
  r->passMark = mark;
  r->waitStamp = 0;  // taken up by this pass; its queue entry is left behind
  if (r->queue >= 0 && r->state) r->state->routineQueues[static_cast<std::size_t>(r->queue)].NoteStale();
  r->queue = -1;
  late.emplace_back(r->seq, r);
  std::push_heap(late.begin(), late.end(), LaterStart);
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

// Only a routine that was never launched still owns its frame here; Launch takes the handle over
// with Release.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void* Routine::promise_type::operator new(std::size_t size) {
  // Rounds up to whole classes: 200 bytes give (200 + 63) / 64 = 4, a block of 256 bytes. Fresh
  // blocks get the full class size too, so that any frame of the class can reuse them.
  const std::size_t cls = (size + detail::kFrameGrain - 1) / detail::kFrameGrain;
  if (cls == 0 || cls > detail::kFrameClasses) return ::operator new(size);
  auto& pools = detail::Pools();
  if (detail::FreeBlock* block = pools.frames[cls - 1]) {
    pools.frames[cls - 1] = block->next;
    --pools.frameCounts[cls - 1];
    pools.cachedFrameBytes -= cls * detail::kFrameGrain;
    return block;
  }
  return ::operator new(cls * detail::kFrameGrain);
}

// The class is computed from size exactly as in operator new; the two must stay in step, or a
// block would land in a list for larger frames.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t cls = (size + detail::kFrameGrain - 1) / detail::kFrameGrain;
  if (cls == 0 || cls > detail::kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  auto& pools = detail::Pools();
  const std::size_t bytes = cls * detail::kFrameGrain;
  if ((pools.frameCounts[cls - 1] + 1) * bytes > detail::kCachedFrameBytesPerClass) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<detail::FreeBlock*>(frame);
  block->next = pools.frames[cls - 1];
  pools.frames[cls - 1] = block;
  ++pools.frameCounts[cls - 1];
  pools.cachedFrameBytes += bytes;
}

// The exception is only stored; once control is back in ResumeRecord, Complete logs it and ends
// the routine.
void Routine::promise_type::unhandled_exception() noexcept {
  if (record) record->error = std::current_exception();
}

Routine::HandleAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle) {
  return HandleAwaiter{handle.record_};
}

// Moves the wait into the record and notes the moment it began, which RunPass measures against.
void Routine::WaitAwaiter::await_suspend(Handle handle) {
  detail::RoutineRecord* r = handle.promise().record;
  if (!r) return;
  Engine::State& s = *r->state;
  r->wait = std::move(wait);
  r->waitFrame = s.frame;
  // During a fixed step the wait is due from that step on, otherwise from the next one: at index 7
  // that gives 7 inside and 8 outside. A routine waiting again from within the fixed pass still
  // resumes only in a later pass, as Offer turns it down.
  r->waitFixedStep = s.inFixed ? s.fixedStepIndex : s.fixedStepIndex + 1;
  r->waitStart = r->wait.kind == WaitKind::RealSeconds ? s.realTime : s.time;
  s.EnqueueWait(r);
}

bool Routine::HandleAwaiter::await_ready() const noexcept { return !target || target->finished; }

// No queue is involved: the record joins the target's waiters, and the end of the target wakes it.
// Returning false lets the coroutine go straight on.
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
  // Takes ownership of the child's frame, so it is freed on the early return.
  Routine routine(child);
  if (!r || !r->owner) return false;
  // The child runs at once, up to its first wait, before the parent is suspended on it.
  RoutineHandle started = r->owner->StartRoutine(std::move(routine));
  if (!started.IsRunning()) return false;  // ended before its first wait: go straight on
  r->wait = Wait{WaitKind::Routine, 0, {}};
  r->awaited = started.record_;
  r->ownsAwaited = true;
  started.record_->waiters.push_back(r);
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
  detail::RoutineRecord* record = detail::AcquireRecord();
  // The caller's handle holds a separate reference, so dropping the handle doesn't end the
  // routine.
  detail::RetainRecord(record);  // the engine's reference, given up at the end of the frame it finishes in
  record->handle = routine.Release();
  record->handle.promise().record = record;
  record->state = s;
  record->owner = this;
  record->name.assign(name);
  // Start numbers only grow; passes run routines in this order and use them to tell which ones
  // started after the pass began.
  record->seq = s->nextRoutineSeq++;
  ++s->liveRoutines;
  record->ownerSlot = routines_.size();
  routines_.push_back(record);
  ++runningRoutines_;
  RoutineHandle handle{detail::RecordRef(record)};
  DispatchScope scope(*s);
  // The first stretch of the routine runs inside this call, so the returned handle may already be
  // finished.
  detail::ResumeRecord(record);
  return handle;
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

// Stops this behaviour's running routines of that name and returns how many it stopped itself. An
// empty name matches the unnamed ones, awaited children included; a child that ended with its
// parent isn't counted, so an unnamed parent and its child give 1.
int Behaviour::StopRoutine(std::string_view name) {
  if (runningRoutines_ == 0) return 0;
  int stopped = 0;
  // Works on a copy, because each stop puts holes into routines_ and may shrink it. The copied
  // records stay valid, since finished ones are still held by finishedRecords.
  detail::Scratch copy(*routines_.back()->state);
  for (detail::RoutineRecord* r : routines_)
    if (r) copy.list().push_back(r);
  for (detail::RoutineRecord* r : copy.list())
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

namespace {

// Shared by Invoke and InvokeRepeating. The references pending and head are the behaviour's own
// counter and list head, updated here together with the engine's queue. The action is moved from
// only when the call succeeds.
bool ScheduleInvocation(Behaviour* owner, int& pending, detail::Invocation*& head, std::string_view name,
                        double delay, double period, bool repeating, std::function<void()>& action) {
  Engine::State* s = detail::StateOrLog("Invoke");
  if (!s) return false;
  if (!owner->IsAlive() || owner->IsDestroying() || !action) {
    Log::Error("Invoke \"" + std::string(name) + "\": " + owner->ToString() +
               (action ? " is destroyed" : " was given no action"));
    return false;
  }
  detail::Invocation* inv;
  if (s->freeInvocations.empty()) {
    inv = new detail::Invocation;
  } else {
    inv = s->freeInvocations.back();
    s->freeInvocations.pop_back();
  }
  inv->owner = owner;
  inv->name.assign(name);
  inv->action = std::move(action);
  // A negative delay counts as 0, and so does NaN, because std::max returns its first argument
  // when the comparison fails.
  inv->due = s->time + std::max(0.0, delay);
  inv->queueKey = inv->due;
  inv->period = period;
  inv->repeating = repeating;
  // RunInvocations skips entries that carry the current frame, so even a delay of 0 waits for a
  // later frame.
  inv->frame = s->frame;
  inv->done = false;
  inv->seq = s->nextInvocationSeq++;
  inv->prevOwned = nullptr;
  inv->nextOwned = head;
  if (head) head->prevOwned = inv;
  head = inv;
  s->invocationQueue.Push(inv);
  ++s->pendingInvocations;
  ++pending;
  return true;
}

}  // namespace

void Behaviour::Invoke(std::string_view name, double delay, std::function<void()> action) {
  ScheduleInvocation(this, pendingInvokes_, invocations_, name, delay, 0, false, action);
}

void Behaviour::InvokeRepeating(std::string_view name, double delay, double period, std::function<void()> action) {
  if (period < 0.00001) {
    Log::Error("InvokeRepeating \"" + std::string(name) + "\" on " + ToString() +
               ": the period must be at least 0.00001 s");
    return;
  }
  ScheduleInvocation(this, pendingInvokes_, invocations_, name, delay, period, true, action);
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (pendingInvokes_ == 0) return;
  if (Engine* e = Engine::Current()) e->state().CancelInvocations(this, &name);
}

void Behaviour::CancelInvoke() {
  if (pendingInvokes_ == 0) return;
  if (Engine* e = Engine::Current()) e->state().CancelInvocations(this, nullptr);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  for (const detail::Invocation* inv = invocations_; inv; inv = inv->nextOwned)
    if (inv->name == name) return true;
  return false;
}

bool Behaviour::IsInvoking() const { return pendingInvokes_ > 0; }

// ------------------------------------------------------------------ scheduler steps

void Engine::State::RetireInvocation(detail::Invocation* inv) {
  // The action may be the one running right now: it is released with the entry later.
  inv->done = true;
  // An entry sits in the queue, in the owner's linked list and in two counters; all of them are
  // updated here, and the entry then waits in retiredInvocations until CompactRoutines.
  invocationQueue.Remove(inv);
  Behaviour* owner = inv->owner;
  if (inv->prevOwned)
    inv->prevOwned->nextOwned = inv->nextOwned;
  else
    owner->invocations_ = inv->nextOwned;
  if (inv->nextOwned) inv->nextOwned->prevOwned = inv->prevOwned;
  inv->prevOwned = inv->nextOwned = nullptr;
  --owner->pendingInvokes_;
  --pendingInvocations;
  ++doneInvocations;
  retiredInvocations.push_back(inv);
}

void Engine::State::CancelInvocations(Behaviour* owner, const std::string_view* name) {
  for (detail::Invocation* inv = owner->invocations_; inv;) {
    // The next entry is read first, since RetireInvocation clears the links.
    detail::Invocation* next = inv->nextOwned;
    if (!name || inv->name == *name) RetireInvocation(inv);
    inv = next;
  }
}

void Engine::State::RunInvocations() {
  // Due entries run in scheduling order; those scheduled during this step wait for the next.
  std::vector<detail::Invocation*> nested;
  // An action may lead back into this function; the inner run then uses a list of its own, as
  // clearing the shared one would break the outer loop.
  std::vector<detail::Invocation*>& due = runningInvocations ? nested : dueInvocations;
  const bool outer = !runningInvocations;
  runningInvocations = true;
  due.clear();
  invocationQueue.CollectDue(time + detail::kTimeSlack, due);
  std::sort(due.begin(), due.end(), [](const auto* a, const auto* b) { return a->seq < b->seq; });
  for (detail::Invocation* inv : due) {
    // Actions that ran earlier in the loop may have cancelled this entry, so it is tested again.
    if (inv->done || inv->frame >= frame || time + detail::kTimeSlack < inv->due) continue;
    Behaviour* owner = inv->owner;
    if (!inv->repeating) {
      // The entry is retired before its action runs, so inside the action it no longer counts as
      // pending and the same name can be scheduled afresh.
      std::function<void()> action = std::move(inv->action);
      inv->action = nullptr;
      RetireInvocation(inv);
      try {
        action();
      } catch (...) {
        HookFailed(owner, ("Invoke \"" + inv->name + "\"").c_str(), std::current_exception());
      }
    } else {
      // The next time counts from the planned one, not from now, and an entry runs at most once
      // per frame. With a period of 0.1 and frames of 0.25 s, an entry due at 0.1 runs at 0.25, is
      // then due at 0.2 and runs again at 0.5: late calls are made up one per frame.
      inv->due += inv->period;
      // NaN can't be ordered in a heap, so such an entry gets the lowest key and is collected at
      // each step; the due test above is false for NaN and lets it run.
      inv->queueKey = std::isnan(inv->due) ? -detail::kInfinity : inv->due;
      inv->frame = frame;
      invocationQueue.Update(inv);
      try {
        inv->action();
      } catch (...) {
        HookFailed(owner, ("InvokeRepeating \"" + inv->name + "\"").c_str(), std::current_exception());
      }
    }
  }
  due.clear();
  if (outer) runningInvocations = false;
}

void Engine::State::EnqueueWait(detail::RoutineRecord* r) {
  // Drops the old entry first, so a record has at most one live entry across the queues.
  DequeueWait(r);
  const Wait& w = r->wait;
  // A NaN time becomes infinity, which keeps the queue's order valid; such a wait never comes due.
  auto finite = [](double key) { return std::isnan(key) ? detail::kInfinity : key; };
  int id = -1;
  double key = 0;
  switch (w.kind) {
    case WaitKind::Ready: id = kReadyQueue; break;
    case WaitKind::NextFrame: id = kNextFrameQueue, key = static_cast<double>(r->waitFrame + 1); break;
    case WaitKind::Frames: {
      // Fractions are cut off and the least is one frame: 2.9 waits 2 frames, 0 waits 1. A wait of
      // 3 begun in frame 10 gets key 13.
      const std::int64_t frames = std::max<std::int64_t>(1, static_cast<std::int64_t>(w.amount));
      id = frames == 1 ? kNextFrameQueue : kFramesQueue;
      key = static_cast<double>(r->waitFrame + frames);
      break;
    }
    case WaitKind::ScaledSeconds: id = kScaledQueue, key = finite(r->waitStart + w.amount); break;
    case WaitKind::RealSeconds: id = kRealQueue, key = finite(r->waitStart + w.amount); break;
    case WaitKind::Until:
    case WaitKind::While: id = kConditionQueue; break;
    case WaitKind::FixedStep: id = kFixedQueue, key = static_cast<double>(r->waitFixedStep); break;
    case WaitKind::EndOfFrame: id = kEndOfFrameQueue; break;
    // A wait on another routine has no queue; Complete or StopRecord of that routine wakes it.
    default: return;
  }
  r->queue = id;
  // The new stamp ties the record to the entry pushed next; entries with an older stamp no longer
  // count.
  r->waitStamp = nextWaitStamp++;
  routineQueues[static_cast<std::size_t>(id)].Push(r, key);
  // A wait that is due in the pass running now joins it when its routine comes later.
  if (!pass) return;
  if ((pass->kind == detail::RoutinePass::Frame && w.kind == WaitKind::Ready) ||
      (pass->kind == detail::RoutinePass::Fixed && w.kind == WaitKind::FixedStep && fixedStepIndex >= r->waitFixedStep) ||
      (pass->kind == detail::RoutinePass::EndOfFrame && w.kind == WaitKind::EndOfFrame))
    pass->Offer(r);
}

void Engine::State::DequeueWait(detail::RoutineRecord* r) {
  if (r->queue < 0) return;
  routineQueues[static_cast<std::size_t>(r->queue)].NoteStale();
  r->queue = -1;
  r->waitStamp = 0;
}

namespace {

// Prepares the pool's slot for the current depth but doesn't claim it; RunPass does so by raising
// passDepth, so each BeginPass must be followed by its RunPass.
detail::RoutinePass& BeginPass(Engine::State& s, detail::RoutinePass::Kind kind) {
  if (s.passDepth == s.passPool.size()) s.passPool.emplace_back();
  detail::RoutinePass& p = s.passPool[s.passDepth];
  p.kind = kind;
  p.mark = s.nextPassMark++;
  p.current = 0;
  // Routines started from now on get numbers at or above this and stay out of the pass.
  p.limit = s.nextRoutineSeq;
  p.due.clear();
  p.runs.clear();
  p.late.clear();
  return p;
}

}  // namespace

// Adds the due records of one queue and keeps p.due sorted by start number, so the order in which
// the queues are taken doesn't matter.
void Engine::State::TakeDue(detail::RoutinePass& p, detail::RoutineQueue& queue, double bound) {
  const std::size_t first = p.due.size();
  queue.TakeDue(bound, p.mark, p.due);
  if (p.due.size() == first) return;
  if (!std::is_sorted(p.due.begin() + static_cast<std::ptrdiff_t>(first), p.due.end()))
    std::sort(p.due.begin() + static_cast<std::ptrdiff_t>(first), p.due.end());
  if (first == 0) return;
  // std::inplace_merge would take a temporary buffer from the heap in every such frame.
  p.merged.clear();
  std::merge(p.due.begin(), p.due.begin() + static_cast<std::ptrdiff_t>(first),
             p.due.begin() + static_cast<std::ptrdiff_t>(first), p.due.end(), std::back_inserter(p.merged));
  p.due.swap(p.merged);
}

// Runs the taken routines in start order, choosing each time the lower number from the sorted due
// list or the heap of latecomers. The outer pass is put back at the end, as a routine may lead to
// a nested pass.
void Engine::State::RunPass(detail::RoutinePass& p) {
  detail::RoutinePass* outer = pass;
  pass = &p;
  ++passDepth;
  std::size_t next = 0;
  for (;;) {
    detail::RoutineRecord* r;
    if (!p.late.empty() && (next == p.due.size() || p.late.front().first < p.due[next].first)) {
      std::pop_heap(p.late.begin(), p.late.end(), detail::LaterStart);
      r = p.late.back().second;
      p.late.pop_back();
    } else if (next < p.due.size()) {
      r = p.due[next++].second;
    } else {
      break;
    }
    // Set before the routine runs, so that Offer turns down this routine and all earlier ones.
    p.current = r->seq;
    // Routines later in the pass may have been stopped by earlier ones, and one that is still on
    // the call stack can't be resumed again.
    if (r->finished || r->running) continue;
    bool ready = false;
    const Wait& w = r->wait;
    if (p.kind == detail::RoutinePass::Fixed) {
      ready = w.kind == WaitKind::FixedStep && fixedStepIndex >= r->waitFixedStep;
    } else if (p.kind == detail::RoutinePass::EndOfFrame) {
      ready = w.kind == WaitKind::EndOfFrame;
    } else {
      switch (w.kind) {
        case WaitKind::Ready: ready = true; break;
        case WaitKind::NextFrame: ready = frame > r->waitFrame; break;
        case WaitKind::Frames:
          ready = frame >= r->waitFrame + std::max<std::int64_t>(1, static_cast<std::int64_t>(w.amount));
          break;
        case WaitKind::ScaledSeconds:
          // A wait of 0 seconds still lasts until the next frame. The slack absorbs rounding: ten
          // steps of 0.1 add up to 0.9999999999999999, which meets a wait of 1 second.
          ready = frame > r->waitFrame && time - r->waitStart + detail::kTimeSlack >= w.amount;
          break;
        case WaitKind::RealSeconds:
          ready = frame > r->waitFrame && realTime - r->waitStart + detail::kTimeSlack >= w.amount;
          break;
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
            // Until goes on when the condition is true, While when it is false.
            ready = (w.kind == WaitKind::Until) == value;
          }
          break;
        default: break;
      }
    }
    if (ready)
      detail::ResumeRecord(r);
    else if (r->queue < 0)
      EnqueueWait(r);  // taken up early: it goes back to wait
  }
  pass = outer;
  --passDepth;
}

void Engine::State::RunFrameRoutines() {
  detail::RoutinePass& p = BeginPass(*this, detail::RoutinePass::Frame);
  // Seconds are taken up with room for rounding; the exact test decides.
  const double scaledBound = time + 4 * detail::kTimeSlack + std::abs(time) * 1e-12;
  // The queue key is start plus amount, while the test in RunPass subtracts the start from the
  // time, so the two can round differently. The part that grows with the time covers this: at
  // 1,000,000 s it adds 0.000001 s. An entry taken too early is queued again with its start
  // unchanged.
  const double realBound = realTime + 4 * detail::kTimeSlack + std::abs(realTime) * 1e-12;
  // The infinite bound empties the queue: Ready waits are due at once, and conditions have to be
  // evaluated each frame.
  TakeDue(p, routineQueues[kReadyQueue], detail::kInfinity);
  TakeDue(p, routineQueues[kNextFrameQueue], static_cast<double>(frame));
  TakeDue(p, routineQueues[kFramesQueue], static_cast<double>(frame));
  TakeDue(p, routineQueues[kScaledQueue], scaledBound);
  TakeDue(p, routineQueues[kRealQueue], realBound);
  TakeDue(p, routineQueues[kConditionQueue], detail::kInfinity);
  RunPass(p);
}

void Engine::State::RunFixedStepRoutines() {
  detail::RoutinePass& p = BeginPass(*this, detail::RoutinePass::Fixed);
  TakeDue(p, routineQueues[kFixedQueue], static_cast<double>(fixedStepIndex));
  RunPass(p);
}

void Engine::State::RunEndOfFrameRoutines() {
  detail::RoutinePass& p = BeginPass(*this, detail::RoutinePass::EndOfFrame);
  TakeDue(p, routineQueues[kEndOfFrameQueue], detail::kInfinity);
  RunPass(p);
}

void Engine::State::CompactRoutines() {
  // Inside a nested dispatch, outer calls may still use finished records and retired entries by
  // plain pointer, so the cleanup is left to a later call.
  if (dispatchDepth > 1) return;
  // Releasing may run destructors of user code that starts or ends routines: index the lists.
  for (std::size_t i = 0; i < finishedRecords.size(); ++i) detail::ReleaseRecord(finishedRecords[i]);
  finishedRecords.clear();
  finishedRoutines = 0;
  for (std::size_t i = 0; i < retiredInvocations.size(); ++i) {
    detail::Invocation* inv = retiredInvocations[i];
    // Destroys the captured objects now, so an entry in the free list keeps nothing of the user's
    // alive.
    inv->action = nullptr;
    inv->owner = nullptr;
    if (freeInvocations.size() < 4096)
      freeInvocations.push_back(inv);
    else
      delete inv;
  }
  retiredInvocations.clear();
  doneInvocations = 0;
}

void Engine::State::ReleaseRoutinesAndInvocations() {
  // The queues give up their references first, so that the records released next can be recycled.
  for (auto& queue : routineQueues) queue.Clear();
  CompactRoutines();
  for (detail::Invocation* inv : invocationQueue.entries()) delete inv;
  // Comes after CompactRoutines, which has just moved retired entries into this list.
  for (detail::Invocation* inv : freeInvocations) delete inv;
  freeInvocations.clear();
}

}  // namespace engine
