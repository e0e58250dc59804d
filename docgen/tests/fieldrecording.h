#pragma once

// A printout of the tests that keeps every field it is given ("check:"
// before the boxes of a check) instead of drawing it.
#include <map>
#include <string>

#include "docgen/forms/makesth.h"

class FieldRecording : public CMakeSth {
 public:
  bool SetField(const std::string& name, const std::string& value) override {
    fields[name] = value;
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    fields[name] = "check:" + checks;
    return true;
  }
  // The field's text, "<none>" when it was not given.
  std::string At(const std::string& name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? "<none>" : it->second;
  }
  std::map<std::string, std::string> fields;
};
