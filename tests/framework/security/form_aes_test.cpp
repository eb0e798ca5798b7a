/*
 * Checks that form fields are added in their AES text form, by decrypting them again with the
 * default key.
 */
#include <gtest/gtest.h>

#include "engine/net/web_request.hpp"
#include "framework/security/aes_util.hpp"
#include "framework/security/www_form_aes_extention.hpp"

using namespace VelPlugin::Security;

TEST(WWWFormAESExtention, FieldsCarryTheAesTextForm) {
  engine::WebForm form;
  // This variant encrypts the value and leaves the field name readable; the next one encrypts
  // both.
  WWWFormAESExtention::AddFieldAES(form, "uid", "10001");
  WWWFormAESExtention::AddFieldAESAll(form, "id", "340104199001011234");
  ASSERT_EQ(form.Fields().size(), 2u);
  EXPECT_EQ(form.Fields()[0].first, "uid");
  EXPECT_EQ(form.Fields()[0].second, AESUtil::DefaultEncrypt("10001"));
  // One padded AES block already takes 24 Base64 characters.
  EXPECT_GE(form.Fields()[1].first.size(), 24u);
  EXPECT_EQ(AESUtil::DefaultDecrypt(form.Fields()[1].first), "id");
  EXPECT_EQ(AESUtil::DefaultDecrypt(form.Fields()[1].second), "340104199001011234");
}
