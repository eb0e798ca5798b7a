#pragma once
// Errors raised by the cipher, digest and key-asset routines. The routines catch nothing
// themselves: every failure reaches the caller as one of these (or, for file access, as
// std::filesystem::filesystem_error).

#include <stdexcept>
#include <string>

namespace VelPlugin::Security {

class SecurityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that is not valid Base64 was given to a decryption of a text form.
class FormatError : public SecurityError {
 public:
  using SecurityError::SecurityError;
};

// Ciphertext that is not a whole number of blocks, invalid padding, or (as KeyError) a bad key.
class CryptoError : public SecurityError {
 public:
  using SecurityError::SecurityError;
};

// The part of CryptoError that comes from the key rather than the data: a key or IV of the
// wrong length, or a key the cipher rejects as weak.
class KeyError : public CryptoError {
 public:
  using CryptoError::CryptoError;
};

// A key asset that cannot be found or does not hold both of its fields.
class KeyAssetError : public SecurityError {
 public:
  using SecurityError::SecurityError;
};

}  // namespace VelPlugin::Security
