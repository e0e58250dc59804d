#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "vatdeclarations/info/infocommon.h"
#include "vatdeclarations/info/inforows.h"

class CMakeSth;

// VAT-UE, the recapitulative information of intra-Community transactions:
// part C supplies of goods, D acquisitions of goods, E services. Editions
// (2) to (4) are one form (periods up to May 2020, monthly or, up to 2016,
// quarterly), edition (5) the other (from June 2020, monthly).

struct VatUeEdition {
  const char* name;
  const char* systemCode;
  const char* schemaVersion;  // empty: none
  const char* variant;
  const char* nsPath;   // empty: no namespace
  const char* etdPath;  // empty: none
  int mainRows[3];      // rows of C, D, E on the printed main form (0: drawn)
  int sheetRows[3];     // rows of an attachment sheet /A, /B, /C
  const char* formIds[4];  // the printed forms: main, /A, /B, /C
};

// Editions 0 to 3: VAT-UE(2) without and with namespace, (3), (4); 4 and 5:
// VAT-UE(5) of 2020 and of 2021 on.
inline constexpr int kVatUeEditions = 6;
inline constexpr int kVatUeFirstFifth = 4;
const VatUeEdition& VatUeEditionOf(int edition);

// The first month (MonthIndex) of the fifth edition, June 2020.
inline constexpr int kVatUeFifthFrom = 24245;
// The edition of the older form for a period's last month: 0 to 3, or 4 when
// a newer form is required.
int VatUeOldEditionForPeriod(int year, int lastMonth);
// The edition of the fifth form for a year: 4 up to 2020, 5 from 2021.
int VatUeFifthEditionForYear(int year);

struct VatUeForm {
  InfoHeader h;
  bool fifth = false;  // the form of edition (5)
  int edition = 0;     // 0 to 5
  std::array<VatUeRowList, 3> parts;
  std::array<int, 3> sheets{};  // VAT-UE/A, /B, /C sheets (older editions)

  const VatUeEdition& Edition() const { return VatUeEditionOf(edition); }

  // A new information of the period in h (year, months, firm): taxpayer,
  // office, the parts from the books, the filler; false after a told failure
  // (database, more than 1024 rows in a part).
  bool ComputeFromBooks();
  // Fills the form from a stored document (names without prefixes); false
  // after a told refusal (unknown edition, no period, a part over 1024 rows
  // or a number over 15 characters).
  [[nodiscard]] bool ReadXml(const XmlElemRef& root, const EdekFillerData& filler);
  // The document of the edition the period asks for, after the checks of the
  // numbers and the office; null when refused (told). The part and row of a
  // refused number go to the out-parameters.
  XmlElemRef BuildXml(bool sending, int* badPart = nullptr, std::size_t* badRow = nullptr);
  // Each number through CheckEuVatNumberMsg; false at the first the user
  // refused (its part and row given).
  bool CheckVatNumbers(int* badPart, std::size_t* badRow) const;
  void UpdateAttachmentCounts();

  EdekEdition Edek() const;
  EdekTarget Target() const;
  // "VAT-UE za STY.2016" or "VAT-UE za 1 kw. 2016".
  std::string PrintTitle() const;
  // The identity line of the form and its label.
  std::string IdentityLine() const;
  std::string IdentityLabel() const;
  // The caption: "Nowo tworzony " for a new form, the edition and the period.
  std::string Caption() const;
};

// The older editions' printed forms: the main form and the attachment
// sheets /A, /B, /C, each into its own output (an attachment output may be
// null when the form has no rows for it). False when an output could not be
// opened or made.
bool WriteVatUePrintedForms(const VatUeForm& f, CMakeSth& main, CMakeSth* a, CMakeSth* b,
                            CMakeSth* c, int amountMode);
// The print commands 41985, 41986 and 41988 of the older editions: the
// outputs made, filled and registered among the produced files.
bool PrintVatUeOnForms(int command, const VatUeForm& f);
