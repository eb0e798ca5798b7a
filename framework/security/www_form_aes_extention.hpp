#pragma once
// Web form fields in the AES text form (AESUtil with the key asset "AESKey").

#include <string_view>

namespace engine {
class WebForm;
}

namespace VelPlugin::Security {

class WWWFormAESExtention {
 public:
  // A field named `field` (in clear) whose value is the AES text form of `value`.
  static void AddFieldAES(engine::WebForm& wwwForm, std::string_view field, std::string_view value);
  // A field whose name and value are each the AES text form of `field` and `value`.
  static void AddFieldAESAll(engine::WebForm& wwwForm, std::string_view field, std::string_view value);
};

}  // namespace VelPlugin::Security
