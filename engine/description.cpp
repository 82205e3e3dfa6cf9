#include "engine/description.h"

#include <cmath>
#include <cstdio>

#include "engine/color.h"

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  // Nine significant digits give any float back exactly.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void CDescription::Key(const char* name) {
  if (!body.empty()) body += ',';
  body += JsonString(name) + ':';
}

void CDescription::Add(const char* name, std::int64_t value) {
  Key(name);
  body += std::to_string(value);
}

void CDescription::Add(const char* name, bool value) {
  Key(name);
  body += value ? "true" : "false";
}

void CDescription::Add(const char* name, float value) {
  Key(name);
  body += JsonNumber(value);
}

void CDescription::Add(const char* name, double value) {
  Key(name);
  body += JsonNumber(value);
}

void CDescription::Add(const char* name, const CColor& value) { Add(name, static_cast<std::int64_t>(value.Value())); }

void CDescription::Add(const char* name, const char* text) {
  Key(name);
  body += JsonString(text ? text : "");
}

void CDescription::Add(const char* name, const std::vector<float>& values) {
  Key(name);
  body += '[';
  for (std::size_t i = 0; i < values.size(); ++i) body += (i ? "," : "") + JsonNumber(values[i]);
  body += ']';
}

void CDescription::Add(const char* name, const std::vector<std::int32_t>& values) {
  Key(name);
  body += '[';
  for (std::size_t i = 0; i < values.size(); ++i) body += (i ? "," : "") + std::to_string(values[i]);
  body += ']';
}

void CDescription::AddRaw(const char* name, const std::string& json) {
  Key(name);
  body += json;
}
