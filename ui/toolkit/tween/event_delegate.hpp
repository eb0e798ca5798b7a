#pragma once
// EventDelegate: a storable callback, either a plain callable or a method of a component named
// by the component and the method's name, optionally with arguments read from fields or
// properties of other components. Lists of them are the finish lists of the tweens.
//
// Methods, fields and properties are reached only through the registry of exposed members
// (exposed_members.hpp): a name that the target's type does not expose is logged ("Could not
// find method ...") and calls nothing. A method entry holds its component weakly: once the
// component is gone the entry does nothing.
//
// A Callback keeps an identity: copies of one Callback are the same callable, so adding it twice
// to a list makes one entry. A Callback made with Callback::Method is the method of a component;
// an entry made from it is a component entry.
//
// Lists hold their entries by shared pointer, so a callback may change the list that is running
// it: Execute(list) runs the entry that takes the place of a removed one next, and stops once
// the list is no longer longer than the current index.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "ui/toolkit/tween/exposed_members.hpp"

namespace VelUI {

class EventDelegate {
 public:
  // A parameterless callable with no result.
  class Callback {
   public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    // A plain callable, with an identity of its own.
    template <typename F>
      requires(std::is_invocable_v<F&> && !std::is_same_v<std::remove_cvref_t<F>, Callback> &&
               !std::is_null_pointer_v<std::remove_cvref_t<F>>)
    Callback(F&& f) : fn_(std::make_shared<const std::function<void()>>(std::forward<F>(f))) {
      if (!*fn_) fn_.reset();
    }
    // The exposed method `method` of `owner` (held weakly).
    static Callback Method(engine::Component* owner, std::string method);
    template <typename T>
      requires(std::is_base_of_v<engine::Component, T>)
    static Callback Method(T* owner, std::string method) {
      ExposedMembers::Ensure<T>();
      return Method(static_cast<engine::Component*>(owner), std::move(method));
    }

    // A plain callable, or a method (whose owner may since have gone).
    explicit operator bool() const { return fn_ || isMethod_; }
    bool isMethod() const { return isMethod_; }
    // The owner of a method callback while it lives, else none.
    engine::Component* owner() const { return owner_.Get(); }
    const std::string& method() const { return method_; }
    // Calls the callable, or the owner's exposed parameterless method while the owner lives
    // (an unexposed name logs "Could not find method ..."); nothing for none.
    void operator()() const;

    // The same callable, or the same owner and method name.
    friend bool operator==(const Callback& a, const Callback& b);

   private:
    friend class EventDelegate;
    std::shared_ptr<const std::function<void()>> fn_;
    bool isMethod_ = false;
    engine::Ref<engine::Component> owner_;
    std::int64_t ownerId_ = 0;
    std::string method_;
  };

  // An argument of a component entry's method: the field or property `field` of `obj`, or
  // `obj` itself when it has no such member (or no field is named).
  class Parameter {
   public:
    Parameter() = default;
    explicit Parameter(engine::Component* obj, std::string field = {}) : obj(obj), field(std::move(field)) {}

    engine::Ref<engine::Component> obj;
    std::string field;
    ValueType expectedType;  // the target method's parameter type; empty by default
    bool cached = false;

    // Looked up by name on first read (a property first, else a field): its value, else
    // `obj` itself (as an engine::Component*), none without `obj`.
    std::any value();
    // The type of `obj`; the empty type without it.
    ValueType type() const;

   private:
    const ExposedMember* property_ = nullptr;
    const ExposedMember* field_ = nullptr;
  };

  using List = std::vector<std::shared_ptr<EventDelegate>>;

  EventDelegate() = default;
  explicit EventDelegate(Callback call) { Set(std::move(call)); }
  EventDelegate(engine::Component* target, std::string methodName) { Set(target, std::move(methodName)); }
  template <typename T>
    requires(std::is_base_of_v<engine::Component, T> && !std::is_same_v<T, engine::Component>)
  EventDelegate(T* target, std::string methodName) {
    ExposedMembers::Ensure<T>();
    Set(static_cast<engine::Component*>(target), std::move(methodName));
  }

  // Replaces target and name and forgets every resolution.
  void Set(engine::Component* target, std::string methodName);
  engine::Component* target() const { return mTarget.Get(); }
  void SetTarget(engine::Component* target);
  const std::string& methodName() const { return mMethodName; }
  void SetMethodName(std::string methodName);
  // Drops target, name, callable and parameters.
  void Clear();

  bool oneShot = false;

  // Resolve first. A plain entry with a callable, or an entry with a target and a name.
  bool isValid();
  // Resolve first. True for a plain entry with a callable; false without a target; else the
  // target's enabled flag (true for a component without one).
  bool isEnabled();
  // Resolve first; the parameters of a method that takes some (empty otherwise).
  std::vector<std::shared_ptr<Parameter>>& parameters();
  // A plain entry (a callable without a component).
  bool isRawDelegate() const { return mRawDelegate; }

  // Runs the entry; true when something ran. A component entry whose component is gone does
  // nothing and reports false; arguments that do not fit the method log "Error calling ...".
  bool Execute();

  // Against none: true when this entry is not valid.
  bool Equals(std::nullptr_t);
  // The same callable, or the callable's owner and method name are this entry's.
  bool Equals(const Callback& call) const;
  // The same target and method name; two plain entries, the same callable.
  bool Equals(const EventDelegate& other) const;

  // "Foo/OnClick" (the target type's name after its last "."), "Foo/[delegate]" without a
  // name, "[delegate]" for a plain entry; empty for none.
  std::string ToString() const;

  // ---- Lists ----
  // Runs the entries in order; one-shot entries are removed after they ran.
  static void Execute(List& list);
  // True when some entry is valid.
  static bool IsValid(List& list);
  // When the list exists: empties it and appends a new entry for the callable (returned).
  static std::shared_ptr<EventDelegate> Set(List* list, Callback call);
  // When the list exists: empties it and appends `del` itself.
  static void Set(List* list, std::shared_ptr<EventDelegate> del);
  // The entry equal to the callable when there is one (unchanged), else a new one appended.
  // A missing list logs "Attempting to add a callback to a list that's null" and adds nothing.
  static std::shared_ptr<EventDelegate> Add(List* list, Callback call, bool oneShot = false);
  // A plain entry (or one without target or name) is added as its callable; otherwise, unless
  // an equal entry is present, a copy with the same target, name and parameter objects.
  static void Add(List* list, const EventDelegate& ev);
  static void Add(List* list, const EventDelegate& ev, bool oneShot);
  // Removes the first equal entry; true when one was removed.
  static bool Remove(List* list, const Callback& call);
  static bool Remove(List* list, const EventDelegate& ev);

 private:
  void Set(Callback call);
  void Cache();
  void Forget();

  engine::Ref<engine::Component> mTarget;
  std::int64_t mTargetId = 0;  // 0 without a target
  std::string mMethodName;
  std::vector<std::shared_ptr<Parameter>> mParameters;
  Callback mCachedCallback;
  bool mRawDelegate = false;
  bool mCached = false;
  const ExposedMethod* mMethod = nullptr;
  std::vector<std::any> mArgs;
};

}  // namespace VelUI
