#pragma once

#include "base/dates/dateformat.h"

// Sets the date-format settings for a scope and restores the previous ones, so
// a test that reads or shows dates does not depend on the machine's regional
// settings or leak its own into other tests.
class ScopedDateFormat {
 public:
  explicit ScopedDateFormat(const DateFormatSettings& settings) : saved_(GetDateFormatSettings()) {
    SetDateFormatSettings(settings);
  }
  ~ScopedDateFormat() { SetDateFormatSettings(saved_); }
  ScopedDateFormat(const ScopedDateFormat&) = delete;
  ScopedDateFormat& operator=(const ScopedDateFormat&) = delete;

  // The Polish regional settings: dd.MM.yyyy.
  static DateFormatSettings Polish() { return {".", 1, true, true, true}; }
  // The values before any settings are loaded: yyyy-mm-dd.
  static DateFormatSettings Plain() { return {}; }

 private:
  DateFormatSettings saved_;
};
