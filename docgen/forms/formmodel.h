#pragma once

#include <string>
#include <utility>
#include <vector>

#include "docgen/export.h"

// One printed form as a form file describes it: named formats, pages with their
// margins and the fields placed on them. Lengths are tenths of a millimetre,
// measured from the page's top-left corner; texts are UTF-8.

// A named look of fields.
struct CFieldFormat {
  std::string macro;               // display mask of "a", "v", "x" (may be empty)
  unsigned char widthPercent = 83;  // of a 10-per-inch character: 100, 83 (12), 59 (17)
  int alignment = 0;               // 0 left, 1 centred, 2 right
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// The formats of a form by name (names compared exactly), in the order they were
// added. It always starts with the default format "normalny".
class QUORIN_API CFieldFormatMap {
 public:
  static constexpr const char* kDefaultName = "normalny";

  CFieldFormatMap();

  const CFieldFormat* Lookup(const std::string& name) const;
  CFieldFormat* Lookup(const std::string& name);
  // Replaces the format of that name, or adds it at the end.
  void SetAt(const std::string& name, const CFieldFormat& format);
  bool RemoveKey(const std::string& name);
  void RemoveAll();

  const std::vector<std::pair<std::string, CFieldFormat>>& Items() const { return items_; }

 private:
  std::vector<std::pair<std::string, CFieldFormat>> items_;
};

// One field of a form.
struct CField {
  int x = 0;
  int y = 0;
  int width = 0;
  std::string identifier;  // unique in the form, compared exactly
  std::string text;        // sample text the editor shows
  unsigned page = 0;       // from 1
  bool active = true;      // inactive fields are kept but not printed
  std::string formatName = CFieldFormatMap::kDefaultName;

  static constexpr int kHeight = 43;  // every field is 4.3 mm high
};

// The fields of a form, in order of page, then y, then x.
class QUORIN_API CFieldArray {
 public:
  // Inserts before the first field that lies after it (by page, y, x), so a field
  // at the place of existing ones goes after them; returns its index.
  int AddSorted(const CField& field);
  // Index of the field with that identifier, or -1.
  int Find(const std::string& identifier) const;
  void RemoveAt(int index);

  std::vector<CField>& Items() { return items_; }
  const std::vector<CField>& Items() const { return items_; }

 private:
  std::vector<CField> items_;
};

// One page of a form: its number (from 1) and its printing offsets.
struct CFieldPage {
  unsigned number = 0;
  int leftMargin = 0;
  int topMargin = 0;
};

class QUORIN_API CFieldPageList {
 public:
  CFieldPage* Find(unsigned number);
  const CFieldPage* Find(unsigned number) const;
  // The page of that number, or a new one with margins 0 appended at the end.
  CFieldPage& FindOrAdd(unsigned number);

  std::vector<CFieldPage>& Items() { return items_; }
  const std::vector<CFieldPage>& Items() const { return items_; }

 private:
  std::vector<CFieldPage> items_;
};
