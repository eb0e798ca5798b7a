#pragma once
// Percent-encoding of a text put into a web address: every byte but the unreserved ASCII ones
// (letters, digits, "-", "_", ".", "~") and those in `alsoKept` becomes "%XX" (upper-case hex).

#include <string>
#include <string_view>

namespace GameClient {

std::string PercentEncode(std::string_view text, std::string_view alsoKept = {});

}  // namespace GameClient
