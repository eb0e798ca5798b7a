#include "engine/net/web_request.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WebForm, EscapesEveryByteOutsideTheUnreservedSet) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09*-._", "AZaz09*-._"},
      {"a b", "a+b"},
      {"a+b&c=d%e", "a%2Bb%26c%3Dd%25e"},
      {"/?#[]@!$'(),;~", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2C%3B%7E"},
      {"\xE4\xB8\xAD", "%E4%B8%AD"},  // one CJK character as UTF-8
      {std::string("nul\0x", 5), "nul%00x"},
      {"line\r\nbreak", "line%0D%0Abreak"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::WebForm::Escape(c.text), c.escaped) << c.text;
}

TEST(WebForm, EncodesFieldsInOrderKeepingRepeatsAndEmptyValues) {
  engine::WebForm form;
  EXPECT_EQ(form.Encode(), "");
  form.AddField("A", "Client.Report");
  form.AddField("P", "{\"k\":\"v w\"}");
  form.AddField("A", "");
  EXPECT_EQ(form.Encode(), "A=Client.Report&P=%7B%22k%22%3A%22v+w%22%7D&A=");
  ASSERT_EQ(form.Fields().size(), 3u);
  EXPECT_EQ(form.Fields()[1].second, "{\"k\":\"v w\"}");
}

}  // namespace
