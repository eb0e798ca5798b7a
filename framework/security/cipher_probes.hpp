#pragma once
// Developer components that time one encryption or decryption and write the elapsed time to
// the log. They are not part of the game and nothing calls them. The texts they handle and
// their results are never logged: a decryption result is a player's record in clear.

#include <string>

#include "engine/core/component.hpp"

namespace VelPlugin::Security {

// AES text form with the key asset "AESKey".
class AESTest : public engine::Behaviour {
 public:
  // Encrypts `toEncry` into `toDecry`.
  void Encry();
  // Decrypts `toDecry` and reads the result as a JSON object, which is then dropped; text
  // that is not JSON raises the reader's error.
  void Decry();

  std::string toEncry;
  std::string toDecry;
};

// DES text form with its own key and IV.
class DESTest : public engine::Behaviour {
 public:
  // Encrypts `toEncry`; the result is dropped.
  void Encry();
  // Decrypts `toDecry`; the result is dropped.
  void Decry();

  std::string toEncry;
  std::string toDecry;
  std::string key;
  std::string iv;
};

}  // namespace VelPlugin::Security
