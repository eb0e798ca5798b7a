/*
 * Logs each stack callback a MsgTest object receives, with the show arguments turned into text by
 * ArgText.
 */
#include "ui/toolkit/stack/msg_test.hpp"

#include <cstdint>

#include "engine/text/culture.hpp"

namespace VelUI {
namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

// any_cast matches the exact stored type, so a pointer stored as a derived component type does not
// match Component* and ends at the type name. An empty value or a null pointer of a handled type
// gives an empty string.
std::string ArgText(const std::any& arg) {
  if (!arg.has_value()) return "";
  if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
  if (const auto* c = std::any_cast<const char*>(&arg)) return *c ? *c : "";
  if (const auto* b = std::any_cast<bool>(&arg)) return Flag(*b);
  if (const auto* i = std::any_cast<int>(&arg)) return std::to_string(*i);
  if (const auto* l = std::any_cast<std::int64_t>(&arg)) return std::to_string(*l);
  // Fractions follow the current culture's number format, unlike the integers above.
  if (const auto* f = std::any_cast<float>(&arg)) return engine::text::Culture::Current().ToString(*f);
  if (const auto* d = std::any_cast<double>(&arg)) return engine::text::Culture::Current().ToString(*d);
  if (const auto* go = std::any_cast<engine::GameObject*>(&arg)) return *go ? (*go)->ToString() : "";
  if (const auto* comp = std::any_cast<engine::Component*>(&arg)) return *comp ? (*comp)->ToString() : "";
  // The text of a type name depends on the compiler, so it suits logs only.
  return arg.type().name();
}

void MsgTest::OnUIShow(const UIArgs& args) {
  std::string joined;
  // Joined without separators: 7 and "Bob" are logged as "7Bob".
  for (const std::any& arg : args) joined += ArgText(arg);
  engine::Log::Info(ToString() + " OnUIShow : " + joined);
}

void MsgTest::OnUIClose() { engine::Log::Info(ToString() + " OnUIClose"); }

void MsgTest::OnUIPause(bool cover) { engine::Log::Info(ToString() + " OnUIPause " + Flag(cover)); }

void MsgTest::OnUIResume(bool fromCover) { engine::Log::Info(ToString() + " OnUIResume" + Flag(fromCover)); }

void MsgTest::OnUISpawned() { engine::Log::Info(ToString() + " OnUISpawned"); }

void MsgTest::OnUIDespawn() { engine::Log::Info(ToString() + " OnUIDespawn"); }

}  // namespace VelUI
