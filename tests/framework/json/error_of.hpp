#pragma once
// Shared by the JSON tests: the message of what a call raises.

#include <exception>
#include <string>

namespace VelPlugin::Data::Json::testing {

template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "<no error>";
}

}  // namespace VelPlugin::Data::Json::testing
