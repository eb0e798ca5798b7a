/*
 * Flattens event parameters to texts and numbers, and writes them as JSON text directly, without a
 * JSON tree. Both walks keep the order of the list and any repeated key.
 */
#include "client/native/event_params.hpp"

#include <cstdio>

namespace GameClient {

EventParams NormalizeParams(const EventParams& params) {
  EventParams normalized;
  normalized.reserve(params.size());
  for (const auto& [key, value] : params) {
    // A switch made from true is of kind Other with text "True"; here it becomes a Text value
    // "True".
    if (value.IsText() || value.IsNumber())
      normalized.emplace_back(key, value);
    else
      normalized.emplace_back(key, EventValue(value.text()));
  }
  return normalized;
}

std::string JsonQuote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

std::string EncodeForNative(const EventParams& params) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : params) {
    if (!first) out.push_back(',');
    first = false;
    out += JsonQuote(key);
    out.push_back(':');
    const std::string& text = value.text();
    // The number 5 is written bare, while a NaN number is quoted like a text.
    const bool writable = value.IsNumber() && text != "NaN" && text != "Infinity" && text != "-Infinity";
    out += writable ? text : JsonQuote(text);
  }
  out.push_back('}');
  return out;
}

}  // namespace GameClient
