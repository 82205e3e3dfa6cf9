// Reading a fuzz input as a sequence of small fields. Past its end every field
// reads as zero or empty, so every byte string is a valid input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

  bool AtEnd() const { return offset >= size; }
  std::uint8_t Byte() { return AtEnd() ? 0 : data[offset++]; }
  std::uint16_t Half() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::uint32_t Word() { return std::uint32_t{Half()} | (std::uint32_t{Half()} << 16); }
  // A text of up to maxLength bytes, its length in the two bytes before it.
  std::string Text(std::size_t maxLength) {
    std::size_t length = Half();
    if (length > maxLength) length = maxLength;
    if (length > size - offset) length = AtEnd() ? 0 : size - offset;
    std::string text(reinterpret_cast<const char*>(data + offset), length);
    offset += length;
    return text;
  }
  // Everything not read yet.
  std::string Rest() {
    std::string text = AtEnd() ? std::string() : std::string(reinterpret_cast<const char*>(data + offset), size - offset);
    offset = size;
    return text;
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset = 0;
};

// A broken property of the program: says which, and aborts so that the fuzzer
// keeps the input that showed it.
#define FUZZ_CHECK(condition)                                                           \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)
