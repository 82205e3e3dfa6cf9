// The pattern base: one picture in the endless sequence a drawing window shows.
#pragma once

class CPattern {
 public:
  CPattern() = default;
  virtual ~CPattern() = default;
  CPattern(const CPattern&) = delete;
  CPattern& operator=(const CPattern&) = delete;
};
