// Every edition row of the employer's forms against the official namespaces
// of schemas/NAMESPACES.md: a row the list knows carries its form and common
// types namespaces for its exact kodSystemowy and wersjaSchemy; any other
// carries none, unless its form's design gives one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "employertax/ift1/ift1old.h"
#include "employertax/ift1/ift1xml.h"
#include "employertax/pit11/pit11fields.h"
#include "employertax/pit11/pit11old.h"
#include "employertax/pit40/pit40form.h"
#include "employertax/pit4r/pit4rform.h"
#include "employertax/pit4r/yearlyxml.h"
#include "employertax/pit8ar/pit8arform.h"

namespace {

struct Names {
  std::string nameSpace, types;
};
using Key = std::pair<std::string, std::string>;  // kodSystemowy, wersjaSchemy

std::string Unquoted(std::string cell) {
  const auto first = cell.find_first_not_of(" `");
  const auto last = cell.find_last_not_of(" `");
  return first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
}

// The rows of the list's tables: form, kodSystemowy, wersjaSchemy,
// targetNamespace, etd ("—" for none), sources.
std::map<Key, Names> ReadNamespaceList() {
  std::ifstream in(KALDER_SCHEMAS_DIR "/NAMESPACES.md");
  std::map<Key, Names> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream s(line.substr(1));
    for (std::string cell; std::getline(s, cell, '|');) cells.push_back(Unquoted(cell));
    if (cells.size() < 6 || cells[3].rfind("http", 0) != 0) continue;
    rows[{cells[1], cells[2]}] = {cells[3], cells[4] == "—" ? std::string() : cells[4]};
  }
  return rows;
}

struct Row {
  std::string name;  // as the failures name it
  std::string systemCode, schemaVersion, nameSpace, types;
};

std::vector<Row> EditionRows() {
  std::vector<Row> rows;
  auto add = [&rows](const std::string& table, const char* code, const char* version, const std::string& ns,
                     const std::string& types) {
    rows.push_back({table + " " + code + " " + version, code, version, ns, types});
  };
  for (const Pit11Edition& e : Pit11Editions())
    add("PIT-11", e.systemCode, e.schemaVersion, e.nameSpace, e.typesNameSpace);
  for (int i = 0; i < kPit11OldEditionCount; ++i) {
    const Pit11OldEdition& e = Pit11OldEditionAt(i);
    add("PIT-11 old", e.systemCode, e.schemaVersion, e.nameSpace, e.typesNameSpace);
  }
  for (int i = 0; i < kIft1OldVariants; ++i) {
    const Ift1OldVariant& v = Ift1OldVariantAt(i);
    add("IFT-1", v.systemCode, v.schemaVersion, v.nameSpace, v.typesNamespace);
    add("IFT-1", v.systemCodeAnnual, v.schemaVersion, v.nameSpaceAnnual, v.typesNamespace);
  }
  const Ift1EditionNames& e17 = Ift1Edition17Names();
  add("IFT-1", e17.systemCode, e17.schemaVersion, e17.nameSpace, e17.typesNamespace);
  add("IFT-1", e17.systemCodeAnnual, e17.schemaVersion, e17.nameSpaceAnnual, e17.typesNamespace);
  for (int i = 0; i < kPit40VariantCount; ++i) {
    const Pit40Variant& v = Pit40VariantAt(i);
    add("PIT-40", v.systemCode, v.schemaVersion, v.nameSpace, v.typesNameSpace);
  }
  // The yearly declarations write their namespaces' paths behind the host.
  for (int i = 0; i < kPit4rVariants; ++i) {
    const Pit4rVariant& v = Pit4rVariantAt(i);
    add("PIT-4R", v.systemCode, v.schemaVersion, SchemaUri(v.nameSpace), SchemaUri(v.typesSpace));
  }
  for (int i = 0; i < kPit8arVariants; ++i) {
    const Pit8arVariant& v = Pit8arVariantAt(i);
    add("PIT-8AR", v.systemCode, v.schemaVersion, SchemaUri(v.nameSpace), SchemaUri(v.typesSpace));
  }
  return rows;
}

TEST(FormNamespaces, EveryEditionRowCarriesTheOfficialNamespacesOrNone) {
  const std::map<Key, Names> list = ReadNamespaceList();
  ASSERT_GT(list.size(), 70u) << "schemas/NAMESPACES.md not read";
  // Editions the list does not know whose namespaces their forms' design
  // gives (the PIT-4R and PIT-8AR tables): kept as designed.
  const std::set<std::string> designed = {
      "PIT-4R PIT-4R (3) 1-0E",  "PIT-4R PIT-4R (4) 1-0E",  "PIT-4R PIT-4R (4) 1-1E",
      "PIT-4R PIT-4R (7) 1-0E",  "PIT-4R PIT-4R (9) 1-1E",  "PIT-4R PIT-4R (9) 1-2E",
      "PIT-4R PIT-4R (12) 3-0E", "PIT-8AR PT-8AR (1) 1-1E", "PIT-8AR PT-8AR (2) 1-0E",
      "PIT-8AR PT-8AR (3) 1-0E"};
  std::set<std::string> keptAsDesigned;
  int known = 0;
  for (const Row& r : EditionRows()) {
    SCOPED_TRACE(r.name);
    const auto it = list.find({r.systemCode, r.schemaVersion});
    if (it != list.end()) {
      ++known;
      EXPECT_EQ(r.nameSpace, it->second.nameSpace);
      EXPECT_EQ(r.types, it->second.types);
    } else if (designed.count(r.name)) {
      EXPECT_FALSE(r.nameSpace.empty());
      keptAsDesigned.insert(r.name);
    } else {
      // Not made up: written without one, and not sent.
      EXPECT_EQ(r.nameSpace, "");
    }
  }
  EXPECT_EQ(keptAsDesigned, designed);
  // PIT-11 (21) to (29), IFT-1/IFT-1R (15) and (16) 2-0E, PIT-4R and PIT-8AR
  // from (5) and (4).
  EXPECT_EQ(known, 31);
}

}  // namespace
