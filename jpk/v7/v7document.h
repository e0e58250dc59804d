#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "edeclarations/xml/storedvalues.h"
#include "jpk/v7/v7data.h"
#include "jpk/v7/v7rowstore.h"

class JpkTempFile;
struct DocRecord;
struct Vat7Reading;

// The taxpayer block of a JPK_V7 (Podmiot1).
struct V7Taxpayer {
  bool natural = false;
  std::string nip;
  std::string firstName;
  std::string surname;
  PackedDate birthDate = 0;
  std::string fullName;
  std::string email;
  std::string phone;  // at most 16 characters
  bool operator==(const V7Taxpayer&) const = default;
};

// The declaration part's own values: entry and result positions by number
// (the 31 sum positions live in V7RegSums), the refund term, the marks, P_61
// and the justification of a correction.
struct V7Declaration {
  std::array<CAmount, 70> p{};  // P_0 .. P_69; only entry and result positions used
  int refundTerm = -1;          // index into the variant's refund terms, -1 none
  std::string p61 = "(tu podać jakie)";
  bool p63 = false, p64 = false, p65 = false, p66 = false, p660 = false, p67 = false;
  std::string ordzu;  // P_ORDZU, at most 3500 characters

  CAmount& P(int n) { return p[static_cast<std::size_t>(n)]; }
  CAmount P(int n) const { return p[static_cast<std::size_t>(n)]; }
};

// Entry positions of the declaration page.
bool IsV7EntryPosition(int number);

// One JPK_V7M or JPK_V7K as the JPK_V7 sheet holds it: period and variant,
// the taxpayer block and the register sums in two copies (the file's and what
// the books give now), the declaration, and the rows of both registers in a
// row store (the books' rows and the stored file's). It builds the computed
// copies from the books, compares them with the file's, takes them over,
// writes the XML file and merges stored files. It holds no Qt; questions go
// through MsgBox and JpkMsgBox, progress through RunProgress.
class V7Document {
 public:
  V7Document(std::int32_t firmId, int year, int month, bool quarterly);
  ~V7Document();
  V7Document(const V7Document&) = delete;
  V7Document& operator=(const V7Document&) = delete;

  // Period.
  std::int32_t firmId() const { return firmId_; }
  int year() const { return year_; }
  int month() const { return month_; }
  bool quarterly() const { return quarterly_; }
  int FirstMonthOfPeriod() const;
  int LastMonthOfPeriod() const;
  // Monthly, or quarterly and the last month of a quarter.
  bool HasDeclaration() const;
  // The variant of the file's month (0 variant (1), 1 variant (2), 2
  // variant (3)).
  int PeriodVariant() const { return V7VariantForMonth(year_, month_); }

  // The state of the sheet (public: the sheet reads and sets it).
  bool correction = false;
  int variant = -1;  // -1 until a stored file or PrepareNew told it
  bool isNew = false;
  bool rebuilt = false;
  // Header, taxpayer, declaration, registers taken from a stored file.
  std::array<bool, 4> partsLoaded{};
  // The values of the last stored file read that could not be read (the
  // file is then unreadable).
  StoredValues stored;
  bool staleTaxpayer = false;
  bool staleDeclaration = false;
  bool staleSales = false;
  bool stalePurchases = false;
  std::string staleText;
  std::string readOnlyReason;
  std::string taxOfficeCode;
  std::string taxOfficeName;
  std::string referenceNumber;
  CAmount verifiedCarry;

  V7Taxpayer fileTaxpayer;
  V7Taxpayer booksTaxpayer;
  // The books' firm is no legal person, keeps the tax book in the file's
  // year and has no owner in its last month: the taxpayer block then names
  // the firm, not the person the book belongs to.
  bool bookWithoutOwner = false;
  V7RegSums fileSums;
  V7RegSums booksSums;
  V7Declaration declaration;
  // The declaration as opened (entry and mark positions, refund term, P_61,
  // P_ORDZU); the sheet sets it when it opens a file.
  V7Declaration snapshot;
  bool extraSalesRow = false;
  bool extraPurchaseRow = false;

  // A position of the file's declaration: a sum position from fileSums, any
  // other from declaration.
  CAmount Position(int number) const;
  // Any entry or mark position, the refund term while P_54 is above zero,
  // P_61 while P_60 is above zero, or P_ORDZU differs from the snapshot.
  bool IsDeclarationEdited() const;
  void TakeSnapshot() { snapshot = declaration; }

  // Rows.
  V7RowStore& rows() { return *rows_; }
  const V7RowStore& rows() const { return *rows_; }

  // Everything the books give now into the computed copies (the taxpayer
  // block, booksSums, the books' rows); asking for a new file (questions and
  // refusals), quiet for a stored one. False when the build stopped (told,
  // except when the firm cannot be loaded).
  bool BuildFromBooks(bool asking);
  // The same after the period's VAT-7 of a month-end: its month sums,
  // settings, proportion and art. 89b scan are taken from its reading
  // while the firm's file is as it was read (else read again).
  bool BuildFromBooks(bool asking, const Vat7Reading* vat7);
  // The taxpayer block of the firm's and its owner's data now (booksTaxpayer,
  // bookWithoutOwner) and the tax office by the firm's office name; false
  // when the firm cannot be loaded.
  bool ReadFirmTaxpayer();

  // Stale flags.
  void UpdateStaleTaxpayer();
  void UpdateStaleDeclaration();
  void UpdateStaleSales();
  void UpdateStalePurchases();
  // The take-overs: the file's copies take the computed ones (the NIP of the
  // taxpayer is kept; P_39 takes verifiedCarry; the sheet then recomputes the
  // result positions and its displays).
  void TakeBooksTaxpayer();
  void TakeBooksSums();
  void TakeBooksSales();
  void TakeBooksPurchases();
  // "Surname FirstName, birth date" of a natural person, else the full name.
  std::string BuildTaxpayerText() const;

  // The extra rows of P_33..P_36 and P_44/P_45 follow the declaration after a
  // change of those positions: made, updated or removed at the end of the
  // books' lists.
  void UpdateExtraSalesRow();
  void UpdateExtraPurchaseRow();
  // P_63 / P_64 from the MR_T / MR_UZ marks of the books' sales rows.
  void MarkMarginProcedures();

  // Writes the XML of the file (the sheet has validated it). Declaration and
  // registers are written as the file's state asks; when neither is, the
  // user is told and the result is false; a part left out is asked about.
  // The file holds the document with its declaration.
  bool WriteXml(JpkTempFile& out);
  // The same into a stream (tests and the benchmark).
  bool WriteXml(std::FILE* out);

  // Merges one stored file (UTF-8 text) into the sheet: each part is taken
  // from the first file that has it (the newest is read first). False when
  // the file cannot be read or names no known variant (unreadable).
  [[nodiscard]] bool ReadStoredXml(bool quarterly, std::string_view xml);

  // "Nie można zapisać pliku tymczasowego ..." for a file that could not be
  // written whole (the rows' spool file among them).
  void ShowWriteFailure() const;

 private:
  bool WriteDeclarationPart() const;
  bool WriteRegistersPart() const;

  std::int32_t firmId_;
  int year_;
  int month_;
  bool quarterly_;
  std::unique_ptr<V7RowStore> rows_;
};

// The completeness checks of a document before it becomes a row: true means
// the build must stop (after the message). Missing data are set to "brak" in
// the document copy (asked in asking mode, silently in quiet mode); a missing
// issue date becomes the default in quiet mode.
bool CheckSalesDocForJpk(DocRecord& doc, bool asking, PackedDate defaultIssueDate,
                         bool& doNotAskAgain);
bool CheckPurchaseDocForJpk(DocRecord& doc, bool asking, PackedDate defaultIssueDate);
