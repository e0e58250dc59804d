/*
 * Sends a printout's values to the form by position number and gathers the outcome, so a caller
 * can write everything and ask ok() once at the end. The print mode decides how amounts look and
 * whether masks or prefixes appear.
 */
#pragma once

#include <string>

#include "base/amount/amount.h"
#include "docgen/forms/makesth.h"
#include "employertax/pit11/pit11print.h"

// Writes the positions of a printout by number in one of the three print
// modes (kPit11PrintForm, kPit11PrintList, kPit11PrintProgram).
class Pit11FieldWriter {
 public:
  // Keeps a reference, so out must outlive the writer.
  Pit11FieldWriter(CMakeSth& out, int mode) : out_(out), mode_(mode) {}
  // &= does not short-circuit: later positions are still written after one fails.
  void Text(int position, const std::string& value) { ok_ &= out_.SetField(std::to_string(position), value); }
  void Amount(int position, CAmount a, int decimals) {
    ok_ &= out_.SetField(std::to_string(position), FormatAmountVariant(a, mode_, decimals, false));
  }
  void Check(const std::string& name, const std::string& pattern) { ok_ &= out_.SetCheckField(name, pattern); }
  void Mask(const char* name, int underscores) {
    if (mode_ == kPit11PrintForm) ok_ &= out_.SetField(name, std::string(static_cast<std::size_t>(underscores), '_'));
  }
  std::string Prefixed(const char* prefix, const std::string& value) const {
    return mode_ == kPit11PrintList ? prefix + value : value;
  }
  bool ok() const { return ok_; }

 private:
  CMakeSth& out_;
  int mode_;
  bool ok_ = true;
};

