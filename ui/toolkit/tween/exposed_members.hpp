#pragma once
// The explicit registry of what a component type exposes to callbacks named by data: its
// callable methods, fields and properties, each by name. Event delegates and property
// references reach a component's members only through it; a name that is not registered is
// not found. A type registers beside its own declaration:
//
//   class Foo : public engine::Behaviour {
//    public:
//     static void ExposeMembers(VelUI::Exposer<Foo>& e) {
//       e.Name("Game.Foo").Method("OnClick", &Foo::OnClick).Field("score", &Foo::score);
//     }
//     ...
//   };
//
// ExposedMembers::Ensure<Foo>() runs it once (the typed delegate and reference constructors do
// so themselves); a module whose templates hold delegates on components reached only through a
// base pointer ensures their types from its start-up. A type may name the registered base whose
// members it inherits with Base<B>(); lookups walk that chain, the type's own members first.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace VelUI {

// The demangled name of a C++ type, with "::" written as ".".
std::string DemangledTypeName(const std::type_info& type);
std::string DemangledTypeName(const char* mangled);

// A type as delegates and references see it: its identity, the name they log, and whether it
// is a reference type (none can be stored in it). The empty type is void.
struct ValueType {
  std::type_index id = typeid(void);
  std::string name = "void";
  bool reference = false;

  bool empty() const { return id == std::type_index(typeid(void)); }
  friend bool operator==(const ValueType& a, const ValueType& b) { return a.id == b.id; }

  template <typename T>
  static ValueType Of() {
    using U = std::remove_cvref_t<T>;
    return ValueType{typeid(U), NameOf(typeid(U)), std::is_pointer_v<U> || std::is_same_v<U, std::string>};
  }
  // The type of what a value holds; the empty type for none.
  static ValueType OfValue(const std::any& value);
  // "int", "float", "double", "bool", "string", or the demangled name.
  static std::string NameOf(const std::type_info& type);
};

// A callable method. `Invoke` takes exactly the parameters, each holding the parameter's type
// (a component pointer may stand for a pointer to a component type derived from it), and
// throws std::invalid_argument when they do not fit; the method's result is dropped.
struct ExposedMethod {
  std::string name;
  ValueType result;  // void for none
  struct Param {
    ValueType type;
    std::string name;
  };
  std::vector<Param> parameters;
  std::function<void(engine::Component& target, const std::vector<std::any>& args)> invoke;
  // The same call, answering the method's result (empty for void).
  std::function<std::any(engine::Component& target, const std::vector<std::any>& args)> call;
};

// A field or a property. `get` is empty when it cannot be read, `set` when it cannot be
// written; `set` receives a value of exactly `type` (none for a reference type).
struct ExposedMember {
  std::string name;
  ValueType type;
  std::function<std::any(const engine::Component& target)> get;
  std::function<void(engine::Component& target, const std::any& value)> set;
};

class ExposedType {
 public:
  const std::string& name() const { return name_; }
  const ExposedType* base() const { return base_; }
  // Own members only.
  const ExposedMethod* OwnMethod(std::string_view name) const;
  const ExposedMember* OwnField(std::string_view name) const;
  const ExposedMember* OwnProperty(std::string_view name) const;
  // This type's, else the first base's that has one.
  const ExposedMethod* FindMethod(std::string_view name) const;
  const ExposedMember* FindField(std::string_view name) const;
  const ExposedMember* FindProperty(std::string_view name) const;

 private:
  template <typename T>
  friend class Exposer;
  friend class ExposedMembers;
  std::string name_;
  const ExposedType* base_ = nullptr;
  std::vector<ExposedMethod> methods_;
  std::vector<ExposedMember> fields_;
  std::vector<ExposedMember> properties_;
};

class ExposedMembers {
 public:
  // The registered entry of a type, or none.
  static const ExposedType* Find(std::type_index type);
  // The entry of a component's own (dynamic) type, or none.
  static const ExposedType* Of(const engine::Component& component) { return Find(typeid(component)); }
  // The name a component's type is logged by: its registered name, else its demangled name.
  static std::string TypeNameOf(const engine::Component& component);
  // The entry for T, made empty (named after the demangled type) on first use.
  static ExposedType& Entry(std::type_index type);

  // Runs T::ExposeMembers once, when T declares one.
  template <typename T>
  static void Ensure();
};

// Fills the entry of T.
template <typename T>
class Exposer {
 public:
  explicit Exposer(ExposedType& entry) : entry_(entry) {}

  // The name T is logged by ("Game.Foo"); by default its demangled name.
  Exposer& Name(std::string name) {
    entry_.name_ = std::move(name);
    return *this;
  }
  // The registered base whose members T inherits.
  template <typename B>
  Exposer& Base() {
    static_assert(std::is_base_of_v<B, T>);
    ExposedMembers::Ensure<B>();
    entry_.base_ = &ExposedMembers::Entry(typeid(B));
    return *this;
  }

  template <typename R, typename... P>
  Exposer& Method(std::string name, R (T::*method)(P...), std::vector<std::string> paramNames = {}) {
    return AddMethod<R, P...>(std::move(name), std::move(paramNames),
                              [method](T& self, auto&&... a) { return (self.*method)(std::forward<decltype(a)>(a)...); });
  }
  template <typename R, typename... P>
  Exposer& Method(std::string name, R (T::*method)(P...) const, std::vector<std::string> paramNames = {}) {
    return AddMethod<R, P...>(std::move(name), std::move(paramNames),
                              [method](T& self, auto&&... a) { return (self.*method)(std::forward<decltype(a)>(a)...); });
  }

  template <typename V>
  Exposer& Field(std::string name, V T::*field) {
    ExposedMember m{std::move(name), ValueType::Of<V>(), nullptr, nullptr};
    m.get = [field](const engine::Component& c) { return std::any(static_cast<const T&>(c).*field); };
    m.set = [field](engine::Component& c, const std::any& v) { static_cast<T&>(c).*field = ValueOrNone<V>(v); };
    entry_.fields_.push_back(std::move(m));
    return *this;
  }
  // A property with a getter and, unless `setter` is none, a setter.
  template <typename V, typename S = std::nullptr_t>
  Exposer& Property(std::string name, V (T::*getter)() const, S setter = nullptr) {
    using U = std::remove_cvref_t<V>;
    ExposedMember m{std::move(name), ValueType::Of<U>(), nullptr, nullptr};
    if (getter) m.get = [getter](const engine::Component& c) { return std::any(U((static_cast<const T&>(c).*getter)())); };
    if constexpr (!std::is_null_pointer_v<S>) {
      if (setter)
        m.set = [setter](engine::Component& c, const std::any& v) { (static_cast<T&>(c).*setter)(ValueOrNone<U>(v)); };
    }
    entry_.properties_.push_back(std::move(m));
    return *this;
  }
  // A write-only property.
  template <typename V>
  Exposer& WriteOnlyProperty(std::string name, void (T::*setter)(V)) {
    using U = std::remove_cvref_t<V>;
    ExposedMember m{std::move(name), ValueType::Of<U>(), nullptr, nullptr};
    m.set = [setter](engine::Component& c, const std::any& v) { (static_cast<T&>(c).*setter)(ValueOrNone<U>(v)); };
    entry_.properties_.push_back(std::move(m));
    return *this;
  }

 private:
  template <typename V>
  static V ValueOrNone(const std::any& v) {
    if constexpr (std::is_pointer_v<V> || std::is_same_v<V, std::string>) {
      if (!v.has_value()) return V{};
    }
    return std::any_cast<V>(v);
  }

  // The argument as the parameter's type; a component pointer converts to a derived one.
  template <typename P>
  static std::remove_cvref_t<P> Arg(const std::vector<std::any>& args, std::size_t i) {
    using U = std::remove_cvref_t<P>;
    if (const U* exact = std::any_cast<U>(&args[i])) return *exact;
    if constexpr (std::is_pointer_v<U> && std::is_base_of_v<engine::Component, std::remove_pointer_t<U>>) {
      if (!args[i].has_value()) return nullptr;
      if (const auto* c = std::any_cast<engine::Component*>(&args[i]))
        if (auto* derived = dynamic_cast<U>(*c); derived || !*c) return derived;
    }
    throw std::invalid_argument("Object of type '" + ValueType::OfValue(args[i]).name + "' cannot be converted to type '" +
                                ValueType::Of<U>().name + "'.");
  }

  template <typename R, typename... P, typename Call>
  Exposer& AddMethod(std::string name, std::vector<std::string> paramNames, Call call) {
    ExposedMethod m;
    m.name = std::move(name);
    m.result = ValueType::Of<std::conditional_t<std::is_void_v<R>, void, R>>();
    std::size_t k = 0;
    (m.parameters.push_back({ValueType::Of<P>(), k < paramNames.size() ? paramNames[k++] : "arg" + std::to_string(k++)}),
     ...);
    m.invoke = [call](engine::Component& c, const std::vector<std::any>& args) {
      if (args.size() != sizeof...(P)) throw std::invalid_argument("Parameter count mismatch.");
      auto* self = dynamic_cast<T*>(&c);
      if (!self) throw std::invalid_argument("Object does not match target type.");
      Invoke<P...>(*self, call, args, std::index_sequence_for<P...>{});
    };
    m.call = [call](engine::Component& c, const std::vector<std::any>& args) -> std::any {
      if (args.size() != sizeof...(P)) throw std::invalid_argument("Parameter count mismatch.");
      auto* self = dynamic_cast<T*>(&c);
      if (!self) throw std::invalid_argument("Object does not match target type.");
      return Result<R, P...>(*self, call, args, std::index_sequence_for<P...>{});
    };
    entry_.methods_.push_back(std::move(m));
    return *this;
  }

  template <typename... P, typename Call, std::size_t... I>
  static void Invoke(T& self, const Call& call, const std::vector<std::any>& args, std::index_sequence<I...>) {
    // Every argument is checked before the call.
    std::tuple<std::remove_cvref_t<P>...> values{Arg<P>(args, I)...};
    (void)call(self, std::get<I>(values)...);
  }

  template <typename R, typename... P, typename Call, std::size_t... I>
  static std::any Result(T& self, const Call& call, const std::vector<std::any>& args, std::index_sequence<I...>) {
    std::tuple<std::remove_cvref_t<P>...> values{Arg<P>(args, I)...};
    if constexpr (std::is_void_v<R>) {
      call(self, std::get<I>(values)...);
      return {};
    } else {
      return std::any(std::remove_cvref_t<R>(call(self, std::get<I>(values)...)));
    }
  }

  ExposedType& entry_;
};

namespace detail {
template <typename T>
concept HasExposeMembers = requires(Exposer<T>& e) { T::ExposeMembers(e); };
}  // namespace detail

template <typename T>
void ExposedMembers::Ensure() {
  static const bool done = [] {
    ExposedType& entry = Entry(typeid(T));
    if constexpr (detail::HasExposeMembers<T>) {
      Exposer<T> exposer(entry);
      T::ExposeMembers(exposer);
    }
    return true;
  }();
  (void)done;
}

}  // namespace VelUI
