#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "docgen/forms/makesth.h"
#include "pit36/edition29/pit36return.h"

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden text of a case; KALDER_UPDATE_GOLDEN writes it anew.
inline void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml";
  if (std::getenv("KALDER_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(text, ReadFile(path)) << name;
}

// An amount from its decimal text ("12345.50").
inline CAmount A(const char* text) {
  CAmount a;
  a.Parse(text);
  return a;
}

// Records the fields of each sheet made.
class RecordingOutput : public CMakeSth {
 public:
  bool Open(const std::string&) override { return true; }
  bool SetField(const std::string& name, const std::string& value) override {
    current[name] = value;
    order.push_back(name);
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    current[name] = "check:" + checks;
    order.push_back(name);
    return true;
  }
  void Clear() override { current.clear(); }
  bool Make() override {
    sheets.push_back(current);
    return true;
  }
  std::string At(const std::string& name) const {
    const auto it = current.find(name);
    return it == current.end() ? "<none>" : it->second;
  }
  std::map<std::string, std::string> current;
  std::vector<std::string> order;
  std::vector<std::map<std::string, std::string>> sheets;
};

// A taxpayer (and, when joint, a spouse) with identities, addresses and an
// office, the return of 2021.
inline void SetPersons(PIT36_29::Return& r, bool joint) {
  r.persons[0] = {"1234563218", "44051401359", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
  r.S(0).address = {"PL", "Polska", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5", "2", "Gniezno", "62-200"};
  r.mainPage.officeCode = "3003";
  r.mainPage.officeName = "Urząd Skarbowy w Gnieźnie";
  if (joint) {
    r.persons[1] = {"", "46021012349", "Anna", "Nowak", MakePackedDate(1946, 2, 10)};
    r.joint = true;
    r.sameAddress = true;
    r.SetAttachmentEditions();
  }
}
