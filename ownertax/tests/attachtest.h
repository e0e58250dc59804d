#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "base/tests/amounttext.h"
#include "base/xml/xmlelemref.h"
#include "docgen/forms/makesth.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"
#include "platform/testing/tempdir.h"

namespace attachtest {

// An amount from its text.
using ::A;

// The two persons of a return: a taxpayer known by NIP, a spouse by PESEL.
inline void Persons(TaxpayerIdFields (&p)[2], bool spouse) {
  p[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
  p[1] = spouse ? TaxpayerIdFields{"", "80010112340", "Anna", "Nowak", MakePackedDate(1980, 1, 1)}
                : TaxpayerIdFields{};
}

// A return sheet as the annual returns will be: it holds the pages and
// records what they tell it.
class TestSheet : public AttachmentHost {
 public:
  void Notify(AttachNote note, const void* page, int person) override {
    notes.push_back({note, page, person});
  }
  ChildReliefAnswer CheckOneChildRelief() override {
    ++childQueries;
    return childAnswer;
  }
  bool IsFamilyReliefDue() override {
    ++familyQueries;
    return familyDue;
  }
  bool IsAttachmentNeeded() override {
    ++neededQueries;
    return needed;
  }

  struct Note {
    AttachNote note;
    const void* page;
    int person;
  };
  std::vector<Note> notes;
  std::vector<AttachNote> Kinds() const {
    std::vector<AttachNote> k;
    for (const Note& n : notes) k.push_back(n.note);
    return k;
  }
  ChildReliefAnswer childAnswer;
  bool familyDue = false, needed = false;
  int childQueries = 0, familyQueries = 0, neededQueries = 0;
};

// Records the fields of each sheet made.
class RecordingOutput : public CMakeSth {
 public:
  bool Open(const std::string&) override { return true; }
  bool SetField(const std::string& name, const std::string& value) override {
    current[name] = value;
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    current[name] = "check:" + checks;
    return true;
  }
  void Clear() override { current.clear(); }
  bool Make() override {
    sheets.push_back(current);
    current.clear();
    return true;
  }
  std::string At(const std::string& name) const {
    const auto it = current.find(name);
    return it == current.end() ? "<none>" : it->second;
  }
  std::map<std::string, std::string> current;
  std::vector<std::map<std::string, std::string>> sheets;
};

using kalder::testing::ReadFile;

// The golden text of a case; KALDER_UPDATE_GOLDEN writes it anew.
inline void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path =
      std::string(KALDER_SOURCE_DIR) + "/ownertax/tests/data/attachments/" + name + ".xml";
  EXPECT_EQ(text, kalder::testing::GoldenFileText(path, text)) << name;
}

// The element written under a return's attachments element, as text.
inline std::string FirstChildText(const XmlElemRef& parent) {
  const XmlElemRef c = parent.FirstChild();
  return c ? c.ToXmlText(false) : std::string();
}

// xmllint's verdict (--nonet, the offline catalog) on an attachment element
// given the in-scope declaration of the types' prefix: "" when valid.
inline std::string SchemaErrors(std::string element, const std::string& etdNamespace,
                                const std::string& schema) {
  const std::size_t end = element.find(' ');
  element.insert(end, " xmlns:etd=\"" + etdNamespace + "\"");
  kalder::testing::TempDir dir;
  const std::string file = dir.file("doc.xml");
  std::ofstream(file, std::ios::binary) << element;
  const std::string schemas = KALDER_SCHEMAS_DIR;
  const std::string cmd = "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --nonet --noout --schema '" +
                          schemas + "/common/crd.gov.pl/xml/schematy/dziedzinowe/mf/" + schema + "' '" +
                          file + "' 2>'" + dir.file("err") + "'";
  return std::system(cmd.c_str()) == 0 ? std::string() : ReadFile(dir.file("err"));
}

}  // namespace attachtest
