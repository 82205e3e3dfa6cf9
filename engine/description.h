// A one-line JSON object of a pattern's parameters, for --describe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CColor;

class CDescription {
 public:
  void Add(const char* name, std::int64_t value);
  void Add(const char* name, std::int32_t value) { Add(name, static_cast<std::int64_t>(value)); }
  void Add(const char* name, std::uint32_t value) { Add(name, static_cast<std::int64_t>(value)); }
  void Add(const char* name, bool value);
  void Add(const char* name, float value);
  void Add(const char* name, double value);
  void Add(const char* name, const CColor& value);
  void Add(const char* name, const char* text);
  void Add(const char* name, const std::vector<float>& values);
  void Add(const char* name, const std::vector<std::int32_t>& values);
  // A member whose value is already JSON.
  void AddRaw(const char* name, const std::string& json);

  // The object, "{...}".
  std::string Text() const { return "{" + body + "}"; }

 private:
  void Key(const char* name);
  std::string body;
};

// A float as JSON with enough digits to give the same float back.
std::string JsonNumber(double value);
std::string JsonString(const std::string& text);
