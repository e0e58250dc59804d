#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "vatdeclarations/info/infocommon.h"
#include "vatdeclarations/info/inforows.h"

class CMakeSth;

// VAT-UEK, the correction of a filed VAT-UE: per contractor what was filed
// ("Było") and what it must say now ("Jest"). Editions (2) to (4) for
// periods up to May 2020 (printed on POLTAX sheets up to (3)), (5) from
// June 2020.

struct VatUekEdition {
  const char* name;
  const char* systemCode;
  const char* variant;
  const char* schemaVersion;  // empty: none
  const char* nsPath;         // empty: no namespace
  const char* etdPath;
  int sheetRows[3];           // rows of C, D, E per POLTAX sheet (0: drawn)
  const char* sheetForm;
};

// 0 to 3: VAT-UEK(2) without and with namespace, (3), (4); 4 and 5: the two
// variants of VAT-UEK(5) (up to 2020, from 2021).
inline constexpr int kVatUekEditions = 6;
inline constexpr int kVatUekFirstFifth = 4;
const VatUekEdition& VatUekEditionOf(int edition);
// The older edition of a month (MonthIndex): 0 to 3, 4 when a newer form is
// required.
int VatUekOldEdition(int monthIndex);
// VAT-UEK(5)'s variant: 1 after 2020, else 0.
int VatUek5Variant(int year);

// The months from December 2015 to June 2016: corrections last changed then
// are replayed without the mismatch questions.
bool IsUncheckedCorrectionMonth(int monthIndex);

struct VatUekForm {
  InfoHeader h;
  bool fifth = false;
  int edition = 0;
  std::array<VatUekRowList, 3> parts;
  int sheetCount = 0;

  const VatUekEdition& Edition() const { return VatUekEditionOf(edition); }

  // A new correction of the period that contains the month: the filed VAT-UE
  // found and its corrections replayed, the current transactions read, the
  // rows that differ kept. False after a told reason (no filed VAT-UE,
  // nothing to correct, a refused mismatch, a database failure, a full list).
  bool ComputeCorrection(int year, int month,
                         const VatUekMismatchAsk& ask = AskVatUekMismatch);
  // A stored correction; false after a told refusal.
  [[nodiscard]] bool LoadStored(const XmlElemRef& root, const EdekFillerData& filler);
  XmlElemRef BuildXml(bool sending, int* badPart = nullptr, std::size_t* badRow = nullptr);
  bool CheckVatNumbers(int* badPart, std::size_t* badRow) const;
  // The POLTAX sheets the rows need (the older editions up to (3)).
  void CountPoltaxForms();

  EdekEdition Edek() const;
  EdekTarget Target() const;
  std::string IdentityLine() const;
  std::string IdentityLabel() const;
  std::string Caption() const;
  // "VAT-UEK za STY.2016" or "VAT-UEK za 1 kw. 2016".
  std::string PrintTitle() const;
};

// The POLTAX sheets of editions (2) and (3) into the output, one after
// another until every row is placed; each made and registered.
bool WriteVatUekPoltaxSheets(const VatUekForm& f, CMakeSth& out, int amountMode);
// The print commands 41985, 41986 and 41988 of those editions.
bool PrintVatUekOnForms(int command, const VatUekForm& f);
