/*
 * Encrypts form fields with the default key and IV before adding them to the caller's form.
 */
#include "framework/security/www_form_aes_extention.hpp"

#include <string>

#include "engine/net/web_request.hpp"
#include "framework/security/aes_util.hpp"
#include "framework/security/key_assets.hpp"

namespace VelPlugin::Security {

void WWWFormAESExtention::AddFieldAES(engine::WebForm& wwwForm, std::string_view field,
                                      std::string_view value) {
  // The arguments are evaluated before the call, so an error from Encrypt leaves the form as it
  // was.
  wwwForm.AddField(std::string(field), AESUtil::Encrypt(value, AESKey::DefaultKey(), AESKey::DefaultIV()));
}

void WWWFormAESExtention::AddFieldAESAll(engine::WebForm& wwwForm, std::string_view field,
                                         std::string_view value) {
  // Fetched once so that the name and the value are sure to share one key and IV.
  const std::string key = AESKey::DefaultKey();
  const std::string iv = AESKey::DefaultIV();
  wwwForm.AddField(AESUtil::Encrypt(field, key, iv), AESUtil::Encrypt(value, key, iv));
}

}  // namespace VelPlugin::Security
