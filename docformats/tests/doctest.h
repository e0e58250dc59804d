#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bank/tests/testvalues.h"
#include "base/msgbox/msgbox_answers.h"
#include "docformats/importfile.h"
#include "documents/sources/docssrc.h"

// Documents and files of the exchange tests.

// A document of the book-and-VAT firm, dated in May 2024.
inline DocRecord TestDoc(int group, int subKind, PackedDate date = MakePackedDate(2024, 5, 10)) {
  DocRecord d;
  d.Init(regkind::kBookVat, date, 1);
  d.entryDate = date;
  d.group = static_cast<std::uint8_t>(group);
  d.subKind = static_cast<std::uint8_t>(subKind);
  return d;
}

// A row source over documents held in memory.
class MemoryDocsSrc : public CDocsSrc {
 public:
  struct Item {
    DocRecord doc;
    std::vector<DocPayment> payments;
  };
  std::vector<Item> items;

  int Open() override {
    at_ = 0;
    return items.empty() ? 1 : 0;
  }
  bool Next(DocRecord& document, std::vector<DocPayment>& lines) override {
    if (at_ >= items.size()) return false;
    document = items[at_].doc;
    lines = items[at_].payments;
    ++at_;
    return true;
  }

 private:
  std::size_t at_ = 0;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The import context of the tests: May 2024, a book-and-VAT firm, no accounts.
inline DocImportContext TestContext(int registerKind = regkind::kBookVat) {
  DocImportContext c;
  c.registerKind = registerKind;
  c.year = 2024;
  c.month = 5;
  c.accounts = [](std::string_view, AcctEntry&) { return false; };
  return c;
}

// One reader case's outcome: what the reader answered (true when documents
// were read), the last message shown, the documents and the check of the first.
inline void ExpectImported(bool read, const ScopedMsgBoxAnswers& boxes, const std::vector<ImportedDocument>& list,
                           std::size_t count, const std::string& message,
                           const std::function<void(const ImportedDocument&)>& check) {
  EXPECT_EQ(read, count > 0);
  EXPECT_EQ(boxes.lastText(), message);
  ASSERT_EQ(list.size(), count);
  if (check) check(list[0]);
}
