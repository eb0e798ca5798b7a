#include "engine/text/regex.hpp"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

TEST(RegexTest, DotNetPatternsOverUnicodeText) {
  // A name of 2 to 20 Chinese characters, the middle dot or the letter s.
  Regex name("^[\\u4E00-\\u9FA5\\uf900-\\ufa2d\u00B7s]{2,20}$");
  EXPECT_TRUE(name.IsMatch("张三"));
  EXPECT_TRUE(name.IsMatch("阿\u00B7木"));
  EXPECT_FALSE(name.IsMatch("张"));
  EXPECT_FALSE(name.IsMatch("Zhang"));
  // Inside the class "=-_" is the range from '=' to '_'.
  Regex password("^[A-Za-z0-9+=-_.,<>?]{6,16}$");
  EXPECT_TRUE(password.IsMatch("abc@[]^12"));
  EXPECT_FALSE(password.IsMatch("abc12"));
  EXPECT_TRUE(Regex::IsMatch("abc", "[a-zA-Z]"));
  EXPECT_FALSE(Regex::IsMatch("123", "[a-zA-Z]"));
  EXPECT_TRUE(Regex::IsMatch("ABC", "^abc$", RegexOptions::IgnoreCase));
  // An 18-digit ID number with a date part and a check character.
  Regex card(
      "^[1-9]\\d{5}(18|19|([23]\\d))\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)"
      "\\d{3}[0-9Xx]$|^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{2}$");
  EXPECT_TRUE(card.IsMatch("11010519491231002X"));
  EXPECT_FALSE(card.IsMatch("1101051949123100"));
  EXPECT_FALSE(card.IsMatch("11010519491331002X"));  // month 13
}

TEST(RegexTest, GroupsAndReplace) {
  Regex date("(?<y>\\d{4})-(\\d{2})");
  RegexMatch m = date.Match("on 2024-05, é 2025-06");
  ASSERT_TRUE(m.Success);
  EXPECT_EQ(m.Value, "2024-05");
  EXPECT_EQ(m.Index, 3u);
  ASSERT_EQ(m.Groups.size(), 3u);
  EXPECT_EQ(m.Groups[date.GroupNumber("y")].Value, "2024");
  EXPECT_EQ(m.Groups[2].Value, "05");
  std::vector<RegexMatch> all = date.Matches("on 2024-05, é 2025-06");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].Index, 15u);  // byte offset: é takes two bytes
  EXPECT_EQ(date.Replace("2024-05 x 2025-06", "$2/${y} $$"), "05/2024 $ x 06/2025 $");
  EXPECT_EQ(Regex::Replace("a.b", "\\.", "\\"), "a\\b");  // a backslash is no escape here
  EXPECT_FALSE(date.Match("none").Success);
  EXPECT_THROW(Regex("(unclosed"), RegexError);
}

}  // namespace
}  // namespace engine::text
