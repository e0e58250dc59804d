#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "database/schema/schemadecl.h"
#include "documents/record/docrecord.h"
#include "documents/sources/docssrc.h"
#include "platform/dao/dao.h"

// Internal vouchers ("dowód wewnętrzny"): a firm's own proofs, one table per
// year ("DW%02d") in the firm's database, their items (a packed list in the
// column Items), the document a voucher posts, and the voucher item
// templates (table "DWLkp").

// The posting kinds of a voucher (column spare1), in the order of the combo
// "De&kretacja:": positions 0 to 4 are kinds 1 to 5, position 5 kind 0,
// position 6 kind 6.
inline constexpr int kVoucherKindCount = 7;
extern const char* const kVoucherKindTexts[kVoucherKindCount];
int VoucherKindOfPosition(int position);
int VoucherPositionOfKind(int kind);
// The document group, sub-kind and account kind of a posting kind (any
// unknown kind is "pozostałe wydatki").
void VoucherPostingOf(int kind, int& group, int& subKind, int& accountKind);

// One item of a voucher.
struct VoucherItem {
  static constexpr int kLineCount = 3;
  static constexpr int kLineChars = 84;

  std::string unit;  // at most 4 characters
  CAmount price;
  double quantity = 0;
  std::string account;  // at most 10 characters
  std::array<std::string, kLineCount> lines;

  // The quantity as an amount (its fraction rounded to ten-thousandths).
  CAmount QuantityAmount() const;
  // Price times quantity, rounded to grosze.
  CAmount Value() const;
};

// The three description lines joined with line feeds (empty lines after the
// last non-empty one dropped), and split back (carriage returns dropped,
// longer lines cut, a fourth line and further dropped).
std::string JoinVoucherLines(const std::array<std::string, VoucherItem::kLineCount>& lines);
std::array<std::string, VoucherItem::kLineCount> SplitVoucherLines(std::string_view text);

// The column Items: each item as its 40-byte fixed part followed by its
// description and a NUL byte (texts in Windows-1250). A list cut inside an
// item gives the whole items before the cut.
std::vector<std::uint8_t> EncodeVoucherItems(const std::vector<VoucherItem>& items);
std::vector<VoucherItem> DecodeVoucherItems(const std::vector<std::uint8_t>& bytes);

// The sum of the items' values, and the deepest account that every item's
// account lies under (segments separated by '-'; empty when the first
// segments differ or an item has no account).
CAmount VoucherItemsTotal(const std::vector<VoucherItem>& items);
std::string CommonAccount(const std::vector<VoucherItem>& items);

// One row of a voucher table.
struct InternalVoucher {
  PackedDate date = 0;
  std::int16_t number = 0;
  std::string suffix;  // 12
  std::int16_t postingKind = 0;
  std::string account;   // 10
  std::string comment1;  // 80
  std::string comment2;  // 80
  CAmount total;

  // "%d%s" of the number and the suffix.
  std::string DisplayNumber() const;
  void Read(platform::dao::CdbRecordset& rs);
  void Write(platform::dao::CdbRecordset& rs) const;
};

// "DW%02d" of the year.
std::string VoucherTableName(int year);
// The declaration of a year's table of that name: its columns and indexes
// (PrimaryKey on Number, Index1 on DocDate and Number). The firm's schema
// holds none of them: each is made for its year.
schema::TableDecl VoucherTableDecl(const std::string& name);
// Makes the table as declared. Database failures pass to the caller.
void CreateInternalVoucherTable(const std::string& name, platform::dao::CdbDatabase& db);
// The year's table, made when missing.
void EnsureVoucherTable(platform::dao::CdbDatabase& db, int year);
void LoadVoucherItems(platform::dao::CdbRecordset& rs, std::vector<VoucherItem>& items);
void SaveVoucherItems(platform::dao::CdbRecordset& rs, const std::vector<VoucherItem>& items);

// The document a voucher posts: tax book, dated on the voucher, its number,
// total, account and "dowód wewnętrzny" as description, the book column of
// its posting kind.
void MakeDocumentFromVoucher(const InternalVoucher& voucher, DocRecord& document);

// The number and suffix of a new voucher of a date: 1 and "/MM/YY" in an
// empty table, else the last voucher's (by date) number + 1 and its suffix
// moved to the new date. The table's position is kept. Database failures
// pass to the caller.
void NextVoucherNumber(platform::dao::CdbRecordset& table, PackedDate date, std::int16_t& number,
                       std::string& suffix);
// A number's text with its month and year moved from one date to another.
std::string AdaptNumberToDate(std::string_view text, PackedDate oldDate, PackedDate newDate);

// The vouchers of one year between two dates as documents, for the document
// package: a voucher whose account is in the firm's chart under the posting
// kind's account kind takes the account's name as its description.
class CDWSrc : public CDocsSrc {
 public:
  CDWSrc(platform::dao::CdbDatabase& db, std::int32_t firmId, PackedDate first, PackedDate last);
  ~CDWSrc() override;
  int Open() override;
  bool Next(DocRecord& document, std::vector<DocPayment>& lines) override;
  void Close() override;

 private:
  platform::dao::CdbDatabase& db_;
  std::int32_t firmId_;
  PackedDate first_;
  PackedDate last_;
  platform::dao::CdbRecordset table_;
  bool end_ = true;
};

// The description a voucher's document takes from the firm's chart of
// accounts: the account's name when the account exists with the account
// kind of the posting kind, else "dowód wewnętrzny".
void ApplyVoucherAccountName(std::int32_t firmId, int postingKind, DocRecord& document);

// A template of voucher items (table DWLkp).
struct VoucherTemplate {
  std::string code;  // 10, the key
  std::string unit;  // 4
  CAmount price;
  double quantity = 0;
  std::string account;  // 10
  std::array<std::string, VoucherItem::kLineCount> lines;

  void Read(platform::dao::CdbRecordset& rs);
  void Write(platform::dao::CdbRecordset& rs) const;
};
inline constexpr const char* kVoucherTemplateTable = "DWLkp";
void CreateVoucherTemplateTable(platform::dao::CdbDatabase& db, const std::string& name);

// The voucher as a PDF: the firm's name, address and NIP, the items in a
// table, the total in words and the signature line. True when the document
// was written (and offered as a produced file).
struct VoucherPrintFirm {
  std::int32_t id = 0;
  std::string name;
  std::string address;
  std::string nip;
};
bool PrintVoucher(const VoucherPrintFirm& firm, const InternalVoucher& voucher,
                  const std::vector<VoucherItem>& items);
