#pragma once

#include <string>
#include <utility>

#include "base/amount/numberformat.h"

// Sets the number-format settings for a scope and restores the previous ones,
// so a test that formats amounts does not depend on the machine's regional
// settings or leak its own into other tests.
class ScopedNumberFormat {
 public:
  explicit ScopedNumberFormat(NumberFormatSettings settings) : saved_(GetNumberFormatSettings()) {
    SetNumberFormatSettings(std::move(settings));
  }
  ~ScopedNumberFormat() { SetNumberFormatSettings(saved_); }
  ScopedNumberFormat(const ScopedNumberFormat&) = delete;
  ScopedNumberFormat& operator=(const ScopedNumberFormat&) = delete;

  // The Polish regional settings: ',' decimal, no-break-space grouping, leading zero.
  static NumberFormatSettings Polish() { return {",", "\xC2\xA0", true}; }
  // The values before any settings are loaded: '.', no grouping, leading zero.
  static NumberFormatSettings Plain() { return {".", "", true}; }

 private:
  NumberFormatSettings saved_;
};
