// Percent-encoding of texts put into web addresses (the account's user page, patch downloads).

#include <gtest/gtest.h>

#include <string>

#include "client/services/url_encoding.hpp"

namespace {

TEST(UrlEncodingTest, OnlyUnreservedAsciiAndTheKeptCharactersStayAsTheyAre) {
  struct Case {
    std::string text, kept, encoded;
  };
  // Encoding works on bytes: é is two in UTF-8 and becomes %C3%A9. The text with a zero byte is
  // given its length of 3, because a std::string made from the bare literal would end after the a.
  const Case cases[] = {
      {"", "", ""},
      {"AZaz09-_.~", "", "AZaz09-_.~"},
      {"a b&c=d/e?f#g%", "", "a%20b%26c%3Dd%2Fe%3Ff%23g%25"},
      {"zh_!_UIPrefabText", "", "zh_%21_UIPrefabText"},
      {"zh_!_UIPrefabText", "!", "zh_!_UIPrefabText"},
      {"../x", "!", "..%2Fx"},
      {"é{\"k\":1}", "", "%C3%A9%7B%22k%22%3A1%7D"},
      {std::string("a\0b", 3), "", "a%00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameClient::PercentEncode(c.text, c.kept), c.encoded) << c.text;
}

}  // namespace
