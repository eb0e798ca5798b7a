/*
 * Resolves and runs stored callbacks. An entry holds either a plain callable or a component and a
 * method name, which Cache turns on first use into a bound callable or, for a method with
 * parameters, into a method pointer and Parameter objects. Execute runs whichever is present, and
 * the setters discard the resolution so that the next use repeats it. Instance ids are kept beside
 * the weak references, so entries can still be compared once a component is gone. The list
 * functions work on shared entries that callbacks may remove during a run.
 */
#include "ui/toolkit/tween/event_delegate.hpp"

#include <stdexcept>

namespace VelUI {
namespace {

std::string AfterLastDot(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The exposed method of a live component, or none with the resolution's error line.
const ExposedMethod* FindExposed(engine::Component& target, const std::string& name) {
  const ExposedType* type = ExposedMembers::Of(target);
  const ExposedMethod* method = type ? type->FindMethod(name) : nullptr;
  if (!method) engine::Log::Error("Could not find method '" + name + "' on " + ExposedMembers::TypeNameOf(target));
  return method;
}

}  // namespace

// ---- Callback ----

EventDelegate::Callback EventDelegate::Callback::Method(engine::Component* owner, std::string method) {
  Callback call;
  call.isMethod_ = true;
  call.owner_ = engine::Ref<engine::Component>(owner);
  // The id stays after the weak reference empties; 0 means no owner.
  call.ownerId_ = owner ? owner->GetInstanceID() : 0;
  call.method_ = std::move(method);
  return call;
}

void EventDelegate::Callback::operator()() const {
  // A method callback bound by Cache also has fn_, so it skips the lookup by name below.
  if (fn_) {
    // The local copy keeps the function alive if the call resets or destroys this Callback.
    const std::shared_ptr<const std::function<void()>> held = fn_;
    (*held)();
    return;
  }
  if (!isMethod_) return;
  engine::Component* owner = owner_.Get();
  if (!owner) return;
  const ExposedMethod* method = FindExposed(*owner, method_);
  if (!method) return;
  try {
    method->invoke(*owner, {});
  } catch (const std::invalid_argument& error) {
    engine::Log::Error("Error calling " + ExposedMembers::TypeNameOf(*owner) + "." + method_ + ": " + error.what());
  }
}

bool operator==(const EventDelegate::Callback& a, const EventDelegate::Callback& b) {
  // Method callbacks compare by owner id and name and ignore fn_, so a bound copy equals its
  // unbound original. Without an owner they equal nothing, not even themselves.
  if (a.isMethod_ || b.isMethod_)
    return a.isMethod_ && b.isMethod_ && a.ownerId_ != 0 && a.ownerId_ == b.ownerId_ && a.method_ == b.method_;
  // Compares pointers, not code: two Callbacks built from the same lambda differ, copies of one
  // are equal, and two empty ones are equal.
  return a.fn_ == b.fn_;
}

// ---- Parameter ----

std::any EventDelegate::Parameter::value() {
  engine::Component* o = obj.Get();
  // The outcome of the first lookup is kept, even a miss or a read without obj. After changing obj
  // or field, set cached to false to look up again.
  if (!cached) {
    cached = true;
    property_ = nullptr;
    field_ = nullptr;
    if (o && !field.empty()) {
      if (const ExposedType* type = ExposedMembers::Of(*o)) {
        property_ = type->FindProperty(field);
        if (!property_) field_ = type->FindField(field);
      }
    }
  }
  if (!o) return {};
  if (property_ && property_->get) return property_->get(*o);
  if (field_ && field_->get) return field_->get(*o);
  return std::any(o);
}

ValueType EventDelegate::Parameter::type() const {
  engine::Component* o = obj.Get();
  if (!o) return ValueType{};
  return ValueType{typeid(*o), ExposedMembers::TypeNameOf(*o), true};
}

// ---- Setting ----

void EventDelegate::Forget() {
  // Target, name and parameters survive, but the plain callable does not: setting a target or a
  // name on a plain entry turns it into a component entry.
  mCached = false;
  mMethod = nullptr;
  mCachedCallback = Callback();
  mRawDelegate = false;
  mArgs.clear();
}

void EventDelegate::Set(Callback call) {
  Clear();
  if (!call) return;
  // A method callback is stored as target and name only, so this entry resolves the method itself
  // on first use.
  if (call.isMethod_) {
    mTarget = call.owner_;
    mTargetId = call.ownerId_;
    mMethodName = call.method_;
  } else {
    mRawDelegate = true;
    mCachedCallback = std::move(call);
  }
}

void EventDelegate::Set(engine::Component* target, std::string methodName) {
  Clear();
  SetTarget(target);
  mMethodName = std::move(methodName);
}

void EventDelegate::SetTarget(engine::Component* target) {
  Forget();
  // Arguments filled in earlier are lost here, so set target and name first and the parameters
  // afterwards.
  mParameters.clear();
  mTarget = engine::Ref<engine::Component>(target);
  mTargetId = target ? target->GetInstanceID() : 0;
}

void EventDelegate::SetMethodName(std::string methodName) {
  Forget();
  mParameters.clear();
  mMethodName = std::move(methodName);
}

void EventDelegate::Clear() {
  Forget();
  mTarget.Reset();
  mTargetId = 0;
  mMethodName.clear();
  mParameters.clear();
}

// ---- Resolution ----

void EventDelegate::Cache() {
  // Set before anything can fail, so a failed lookup is logged once and not repeated until Forget
  // clears the flag.
  mCached = true;
  if (mRawDelegate) return;
  if (mCachedCallback.isMethod_ && mTargetId != 0 && mCachedCallback.ownerId_ == mTargetId &&
      mCachedCallback.method_ == mMethodName)
    return;
  engine::Component* target = mTarget.Get();
  if (!target || mMethodName.empty()) return;
  const ExposedMethod* method = FindExposed(*target, mMethodName);
  mMethod = nullptr;
  if (!method) return;
  // Methods with a result are refused: mMethod stays null and Execute returns false.
  if (!method->result.empty()) {
    engine::Log::Error(ExposedMembers::TypeNameOf(*target) + "." + mMethodName + " must have a 'void' return type.");
    return;
  }
  mMethod = method;
  if (method->parameters.empty()) {
    // The bound callable keeps the owner id and name, so it still matches in comparisons, while
    // fn_ spares later calls the lookup.
    Callback bound = Callback::Method(target, mMethodName);
    engine::Ref<engine::Component> owner(target);
    bound.fn_ = std::make_shared<const std::function<void()>>([owner, method] {
      if (engine::Component* c = owner.Get()) method->invoke(*c, {});
    });
    mCachedCallback = std::move(bound);
    mParameters.clear();
    mArgs.clear();
    return;
  }
  // An empty callable sends Execute down the path that collects arguments.
  mCachedCallback = Callback();
  // Existing parameters are kept only if their count fits. With two filled in and a method that
  // takes three, both are dropped and three blank ones are made.
  if (mParameters.size() != method->parameters.size()) {
    mParameters.assign(method->parameters.size(), nullptr);
    for (auto& p : mParameters) p = std::make_shared<Parameter>();
  }
  for (std::size_t i = 0; i < mParameters.size(); ++i) {
    if (!mParameters[i]) mParameters[i] = std::make_shared<Parameter>();
    mParameters[i]->expectedType = method->parameters[i].type;
  }
}

// ---- Queries ----

bool EventDelegate::isValid() {
  if (!mCached) Cache();
  // Tests for a target and a name, not for a resolved method: an entry whose name is not exposed
  // is valid here, yet Execute returns false.
  return (mRawDelegate && mCachedCallback) || (mTarget && !mMethodName.empty());
}

bool EventDelegate::isEnabled() {
  if (!mCached) Cache();
  if (mRawDelegate && mCachedCallback) return true;
  engine::Component* target = mTarget.Get();
  if (!target) return false;
  if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target)) return behaviour->enabled();
  return true;
}

std::vector<std::shared_ptr<EventDelegate::Parameter>>& EventDelegate::parameters() {
  if (!mCached) Cache();
  return mParameters;
}

bool EventDelegate::Equals(std::nullptr_t) { return !isValid(); }

bool EventDelegate::Equals(const Callback& call) const {
  // This overload is const and cannot resolve, so it applies the test of isValid to the current
  // state.
  if (!call) return !((mRawDelegate && mCachedCallback) || (mTarget && !mMethodName.empty()));
  if (mCachedCallback && mCachedCallback == call) return true;
  // Needs no resolution and no living target, since only ids and names are compared.
  return call.isMethod_ && mTargetId != 0 && call.ownerId_ == mTargetId && call.method_ == mMethodName;
}

bool EventDelegate::Equals(const EventDelegate& other) const {
  if (mRawDelegate || other.mRawDelegate)
    return mRawDelegate && other.mRawDelegate && mCachedCallback == other.mCachedCallback;
  // Parameters are ignored, so entries that differ only in their arguments are equal. Two empty
  // entries are equal as well.
  return mTargetId == other.mTargetId && mMethodName == other.mMethodName;
}

std::string EventDelegate::ToString() const {
  if (engine::Component* target = mTarget.Get())
    return AfterLastDot(ExposedMembers::TypeNameOf(*target)) + "/" + (mMethodName.empty() ? "[delegate]" : mMethodName);
  return mRawDelegate ? "[delegate]" : "";
}

// ---- Execution ----

bool EventDelegate::Execute() {
  if (!mCached) Cache();
  // A nonzero id with an empty reference means the target has gone. Without this check a bound
  // callable would do nothing and still be reported as run.
  if (mTargetId != 0 && !mTarget) return false;
  if (mCachedCallback) {
    const Callback call = mCachedCallback;  // the callable may clear this entry
    call();
    return true;
  }
  if (!mMethod) return false;
  engine::Component* target = mTarget.Get();
  if (!target) return false;
  const ExposedMethod* method = mMethod;
  if (mParameters.empty()) {
    method->invoke(*target, {});
    return true;
  }
  mArgs.resize(mParameters.size());
  for (std::size_t i = 0; i < mParameters.size(); ++i) mArgs[i] = mParameters[i] ? mParameters[i]->value() : std::any();
  // The arguments move into a local, so a method that runs or clears this same entry cannot
  // disturb them, and mArgs keeps no values afterwards.
  const std::vector<std::any> args = std::move(mArgs);
  mArgs.clear();
  try {
    method->invoke(*target, args);
  } catch (const std::invalid_argument& error) {
    std::string expected;
    for (std::size_t i = 0; i < method->parameters.size(); ++i) {
      if (i) expected += ", ";
      expected += method->parameters[i].type.name;
      if (i == 0) expected += " " + method->parameters[i].name;
    }
    if (expected.empty()) expected = "no arguments";
    std::string received;
    for (std::size_t i = 0; i < mParameters.size(); ++i) {
      if (i) received += ", ";
      received += mParameters[i] ? mParameters[i]->type().name : ValueType().name;
    }
    if (received.empty()) received = "no arguments";
    engine::Log::Error("Error calling " + ExposedMembers::TypeNameOf(*target) + "." + mMethodName + ": " + error.what() +
                       "\n  Expected: " + expected + "\n  Received: " + received + "\n");
  }
  // A call that failed with a logged argument error also reports true.
  return true;
}

void EventDelegate::Execute(List& list) {
  for (std::size_t i = 0; i < list.size();) {
    // This copy keeps the entry alive while it runs, even if its callback removes it from the
    // list.
    const std::shared_ptr<EventDelegate> del = list[i];
    if (!del) {
      ++i;
      continue;
    }
    del->Execute();
    // A callback may have shortened the list down to this index (the last entry removing
    // itself): nothing is left to run.
    if (i >= list.size()) break;
    // If A removes itself from [A, B, C] at index 0, B now stands there and runs next without
    // advancing i.
    if (list[i] != del) continue;  // another entry took its place: run that one next
    // A one-shot entry goes even when Execute returned false. The index stays, because the next
    // entry has moved into its place.
    if (del->oneShot) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

bool EventDelegate::IsValid(List& list) {
  for (const auto& del : list)
    if (del && del->isValid()) return true;
  return false;
}

// ---- List operations ----

std::shared_ptr<EventDelegate> EventDelegate::Set(List* list, Callback call) {
  if (!list) return nullptr;
  list->clear();
  auto del = std::make_shared<EventDelegate>(std::move(call));
  list->push_back(del);
  return del;
}

void EventDelegate::Set(List* list, std::shared_ptr<EventDelegate> del) {
  if (!list) return;
  list->clear();
  // A null entry is stored as it is; the functions that run or search lists skip it.
  list->push_back(std::move(del));
}

std::shared_ptr<EventDelegate> EventDelegate::Add(List* list, Callback call, bool oneShot) {
  if (!list) {
    engine::Log::Warning("Attempting to add a callback to a list that's null");
    return nullptr;
  }
  // The oneShot argument has no effect on an entry already present: adding a callable with false
  // and then with true leaves it lasting.
  for (const auto& del : *list)
    if (del && del->Equals(call)) return del;
  auto del = std::make_shared<EventDelegate>(std::move(call));
  del->oneShot = oneShot;
  list->push_back(del);
  return del;
}

void EventDelegate::Add(List* list, const EventDelegate& ev) { Add(list, ev, ev.oneShot); }

void EventDelegate::Add(List* list, const EventDelegate& ev, bool oneShot) {
  if (ev.mRawDelegate || !ev.mTarget || ev.mMethodName.empty()) {
    Add(list, ev.mCachedCallback, oneShot);
    return;
  }
  if (!list) {
    engine::Log::Warning("Attempting to add a callback to a list that's null");
    return;
  }
  for (const auto& del : *list)
    if (del && del->Equals(ev)) return;
  auto copy = std::make_shared<EventDelegate>(ev.mTarget.Get(), ev.mMethodName);
  copy->oneShot = oneShot;
  // Assigned after construction, because the constructor clears the parameters. The Parameter
  // objects are shared, so a change made through one entry shows in the other.
  copy->mParameters = ev.mParameters;
  list->push_back(std::move(copy));
}

// An empty callback removes the first entry that is not valid, because Equals treats it as none.
bool EventDelegate::Remove(List* list, const Callback& call) {
  if (!list) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (*it && (*it)->Equals(call)) {
      list->erase(it);
      return true;
    }
  }
  return false;
}

bool EventDelegate::Remove(List* list, const EventDelegate& ev) {
  if (!list) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (*it && (*it)->Equals(ev)) {
      // The reference ev may be this very entry and may dangle after the erase, so the function
      // returns without reading it again.
      list->erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace VelUI
