#pragma once
// The error a routine raises when the caller handed it nothing where it needs something.

#include <stdexcept>
#include <string>

namespace TevraUtility {

class ArgumentNullException : public std::invalid_argument {
 public:
  explicit ArgumentNullException(std::string paramName)
      : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace TevraUtility
