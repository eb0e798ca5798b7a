/*
 * Checks composite formatting, where numbered items in braces are replaced by arguments with an
 * optional width and format. The culture is passed in, so the current one plays no part; bad texts
 * raise FormatError.
 */
#include "engine/text/format.hpp"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

TEST(FormatTest, CompositeItems) {
  const Culture& inv = Culture::Invariant();
  EXPECT_EQ(FormatWith(inv, "{0}+{1}", 1, 2), "1+2");
  EXPECT_EQ(FormatWith(inv, "{1:F2}/{0}", "a", 2.5), "2.50/a");
  EXPECT_EQ(FormatWith(inv, "{{{0}}}", 7), "{7}");
  // A positive width aligns to the right, a negative one to the left.
  EXPECT_EQ(FormatWith(inv, "[{0,4}][{0,-4}]", 12), "[  12][12  ]");
  EXPECT_EQ(FormatWith(inv, "{0} {1}", true, 3000000000LL), "True 3000000000");
  EXPECT_EQ(FormatWith(inv, "{0:D8}", 123), "00000123");
  // 12.25 is an exact tie and goes away from zero; rounding to even would give 12,2.
  EXPECT_EQ(FormatWith(Culture::Get("de-DE"), "{0:F1}%", 12.25f), "12,3%");
  EXPECT_EQ(FormatWith(inv, "no items"), "no items");
}

TEST(FormatTest, BadFormatsRaise) {
  const Culture& inv = Culture::Invariant();
  const char* badTexts[] = {"{", "{0", "}", "a}b", "{x}", "{0,}", "{-1}", "{0:F2", "{ 0}"};
  for (const char* text : badTexts) {
    SCOPED_TRACE(text);
    try {
      FormatWith(inv, text, 1);
      ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
      EXPECT_STREQ(error.what(), "Input string was not in a correct format.");
    }
  }
  // A well-formed item without a matching argument raises the same type but a different message.
  try {
    FormatWith(inv, "{0} {1}", 1);
    ADD_FAILURE() << "no error";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(),
                 "Index (zero based) must be greater than or equal to zero and less than the "
                 "size of the argument list.");
  }
}

}  // namespace
}  // namespace engine::text
