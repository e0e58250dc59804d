#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "vatdeclarations/info/infocommon.h"

class CMakeSth;

// VAT-27, the information on domestic supplies where the buyer is the
// taxpayer: per buyer the goods (section C) and the services (section D) of
// the period. A new information is compared with the last filed one of the
// period and then becomes its correction.

// One buyer: variant 0 what was filed, variant 1 what the books give now.
struct Vat27BuyerItem {
  std::string nip;  // 15 characters; digits when computed
  std::uint8_t changed = 0;
  std::array<std::string, 2> name;  // 40 characters each
  std::array<CAmount, 2> amount{};
};

inline constexpr std::size_t kVat27Capacity = 1024;

class Vat27BuyerList {
 public:
  void Init(char letter);
  // Adds a document of the books (COverflowException when a new buyer does
  // not fit).
  void AddComputed(std::string_view nip, std::string_view name, CAmount amount);
  // A row of a stored declaration as the next filed row; with opening its
  // change mark is kept. An amount not read is noted in values.
  void AddStored(const XmlElemRef& group, bool opening, StoredValues& values);
  // Compares the variants: a buyer whose amount or name differs changes the
  // list (and, with markRows, is marked).
  void MarkChanges(bool markRows);
  // The rows of the shown variant as group elements.
  void AppendXml(XmlElemRef& parent, int variant) const;

  // Rows of a variant: the filed rows, or every row.
  std::size_t Shown(int variant) const { return variant == 0 ? filedCount : items.size(); }

  char letter = 'C';
  std::vector<Vat27BuyerItem> items;
  std::size_t filedCount = 0;
  bool changed = false;
  std::array<CAmount, 2> sum{};
  std::string group, markElement, nameElement, nipElement, amountElement;
};

// The edition of a period's last month: 0 (VAT-27(1)) before May 2017, else 1.
int Vat27EditionForPeriod(int year, int lastMonth);

// Before the form is made: the month must be July 2015 or later, and a firm
// that pays no VAT in it is asked; quarterly for a quarterly payer up to
// 2016. False when nothing is to be made (told or declined).
bool PrepareVat27(std::int32_t firmId, int year, int month, bool& quarterly);

struct Vat27Form {
  InfoHeader h;
  int edition = 0;
  bool correction = false;
  std::array<Vat27BuyerList, 2> lists;
  int sheetCount = 0;
  bool outOfDate = false;

  Vat27Form();

  // The variant shown: the computed one of a new form, the filed one of a
  // stored form.
  int Shown() const { return h.isNew ? 1 : 0; }

  // A new information (or correction) of the month for the firm in h.firmId;
  // false after a told reason.
  bool InitNew(int year, int month, bool quarterly);
  // The buyers of the period from the documents (compared with the filed
  // rows of a correction or a stored form); false after a told failure.
  bool ComputeFromLedger();
  // A stored declaration; false after a told refusal.
  [[nodiscard]] bool LoadFromXml(const XmlElemRef& root, const EdekFillerData& filler);
  // NIP and name of every shown buyer; at the first fault select(list, row)
  // is called and the message shown.
  bool CheckBuyers(const std::function<void(int, std::size_t)>& select = {}) const;
  XmlElemRef BuildXml(bool sending, const std::function<void(int, std::size_t)>& select = {},
                      bool* badOffice = nullptr);
  void UpdateSheetCount();

  EdekEdition Edek() const;
  EdekTarget Target() const;
  std::string IdentityLine() const;
  std::string IdentityLabel() const;
  std::string Caption() const;
  std::string EditionName() const;
};

// VAT-27(1) printed on its form "VAT27_01": 30 buyers of C and 10 of D a
// sheet, at least one sheet; each made and registered.
bool WriteVat27Sheets(const Vat27Form& f, CMakeSth& out, int amountMode);
// The print commands 41985, 41986 and 41988 of VAT-27(1).
bool PrintVat27OnForms(int command, const Vat27Form& f);
