#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "firms/addressfields.h"
#include "firms/blockfields.h"
#include "firms/rowblock.h"
#include "platform/dao/dao.h"

// Byte offsets of the firm block (the address texts: addressblock) (the file busidata of the firm's
// folder, 2048 bytes kept as they lie in memory). Texts hold at most the width given beside them
// and a zero byte. Bytes between the fields are not described and are kept as they are.
namespace firmblock {
inline constexpr std::size_t kSize = 2048;
inline constexpr std::size_t kShortName = 71;          // 60
inline constexpr std::size_t kNip = 132;               // 15
inline constexpr std::size_t kRegon = 148;             // 9
inline constexpr std::size_t kShortEmail = 416;        // 30, the older e-mail place
inline constexpr std::size_t kTaxOffice = 453;         // 40
inline constexpr std::size_t kRegAuthority = 535;      // 60
inline constexpr std::size_t kRegName = 596;           // 60
inline constexpr std::size_t kRegDate = 657;           // PackedDate
inline constexpr std::size_t kRegNumber = 661;         // 11
inline constexpr std::size_t kBusinessKind = 673;      // 50
inline constexpr std::size_t kBusinessPlace = 724;     // 30
inline constexpr std::size_t kStartDate = 755;         // PackedDate
inline constexpr std::size_t kEndDate = 759;           // PackedDate
inline constexpr std::size_t kNumberFormat = 771;      // 15
inline constexpr std::size_t kFlags = 787;             // 32-bit flag word
inline constexpr std::size_t kAccountSet = 791;        // 32-bit KontHdr_ID
inline constexpr std::size_t kStocktakingDate = 795;   // PackedDate (column spare5)
inline constexpr std::size_t kStocktakingTax = 799;    // CAmount (column spare6)
inline constexpr std::size_t kDescr1 = 807;            // 40
inline constexpr std::size_t kDaysDue = 848;           // 16-bit
inline constexpr std::size_t kInvoiceTitle = 850;      // 40
inline constexpr std::size_t kBillTitle = 891;         // 40
inline constexpr std::size_t kCorrectionTitle = 932;   // 40
inline constexpr std::size_t kAccidentRateFrom = 982;  // PackedDate
inline constexpr std::size_t kAccidentRate = 986;      // 16-bit CRatio
inline constexpr std::size_t kZusBranch = 988;         // 30
inline constexpr std::size_t kZusUnit = 1019;          // 9
inline constexpr std::size_t kNkpEmployment = 1029;    // 10
inline constexpr std::size_t kNkpMandate = 1040;       // 10
inline constexpr std::size_t kEkd = 1051;              // 10
inline constexpr std::size_t kAlias = 1062;            // 30
inline constexpr std::size_t kCountryCode = 1093;      // 2
inline constexpr std::size_t kSignerFirstName = 1096;  // 15
inline constexpr std::size_t kSignerSurname = 1112;    // 30
inline constexpr std::size_t kZusAccount = 1155;       // 40
inline constexpr std::size_t kLongEmail = 1196;        // 254
inline constexpr std::size_t kCodeByte = 1451;         // 8-bit
inline constexpr std::size_t kPdfPassword = 1452;      // 32
inline constexpr std::size_t kPrintLogo = 1485;        // 8-bit
inline constexpr std::size_t kPrintSeller = 1486;      // 8-bit
inline constexpr std::size_t kLogoX = 1487;            // 16-bit each, millimetres
inline constexpr std::size_t kLogoY = 1489;
inline constexpr std::size_t kLogoCx = 1491;
inline constexpr std::size_t kLogoCy = 1493;
inline constexpr std::size_t kTextOffset = 1495;  // 16-bit
inline constexpr std::size_t kMarking = 2047;     // 8-bit colour marking
}  // namespace firmblock

// Bits of the firm's flag word (block offset 787).
namespace firmflag {
inline constexpr std::uint32_t kPrivateRental = 0x1;  // "Najem prywatny"
inline constexpr std::uint32_t kReceiverBox = 0x8;    // "Otrzymujący"
inline constexpr std::uint32_t kIssuerBox = 0x10;     // "Wystawiający"
inline constexpr std::uint32_t kNoMarginBreakdown = 0x20;  // no VAT margin breakdown pages
inline constexpr std::uint32_t kAliasInBlock = 0x40;  // alias at 1062, not in CODE
inline constexpr std::uint32_t kApprenticesOnPit4 = 0x80;
inline constexpr std::uint32_t kVat7BusinessAddress = 0x800;
inline constexpr std::uint32_t kPricesIncludeVat = 0x1000;
inline constexpr std::uint32_t kCommonNumbering = 0x2000;
inline constexpr std::uint32_t kDeliveryAsMonth = 0x4000;
inline constexpr std::uint32_t kPaysSicknessBenefits = 0x8000;
inline constexpr std::uint32_t kPit11BusinessAddress = 0x20000;
// The firm is a legal person: it is the taxpayer itself, files no declaration
// as its owner's person, and authorisation data carry no owner's personal data.
inline constexpr std::uint32_t kLegalPerson = 0x40000;
inline constexpr std::uint32_t kCheckBuyersDebt = 0x100000;
inline constexpr std::uint32_t kJpkVatBefore2018 = 0x200000;
inline constexpr std::uint32_t kSelfBilling = 0x400000;
}  // namespace firmflag

// One firm: its row of table Firma of the main database and its firm block.
// The block is kept whole, so bytes no field describes survive a read and a
// save; the members outside it are kept only in the row.
class FirmRecord : public AddressFields<FirmRecord> {
 public:
  // The defaults of a new firm: the block zeroed, payment due in 7 days, flag
  // word 0x2080, the titles "FAKTURA VAT", "RACHUNEK", "FAKTURA KORYGUJĄCA"
  // and "RACHUNEK KORYGUJĄCY", ZUS unit "RP_1_OOP", logo at 8, 6 sized 198 by
  // 40, text offset 0, logo not printed, seller printed, receipt fetch every 5
  // minutes; the row-only members empty.
  FirmRecord();

  // Reads the firm's row (index ID) and block. False when the ID is 0 or no
  // row has it; a database error is shown and gives false.
  bool Load(std::int32_t firmId);
  // What a ZUS settlement takes of the firm, as Load gives it: the block
  // (the accident rate and the flags) with the NIP and the REGON over it,
  // and the short name for ZUS. The other row-only members stay as the
  // constructor leaves them, the block's other texts as the file has them.
  bool LoadZusPayer(std::int32_t firmId);

  // The same on an open table-type recordset of Firma whose current index is
  // "ID"; firmId 0 reads the current row. First the block file (a missing one
  // leaves the block as it is; a short one is reported damaged and its bytes
  // taken; other file errors are shown), then the columns over it. Afterwards
  // an empty country code becomes "PL" for the country POLSKA, and the code
  // byte becomes 131 for a private rental or 1 for 0. Database errors pass to
  // the caller as CdbException.
  bool Read(platform::dao::CdbRecordset& firma, std::int32_t firmId);

  // Stores the record: the columns Read reads (others, such as the logo
  // picture and dibs, stay as they are), the alias in the block with bit 6 set
  // and, cut, in CODE, the KSeF tokens sealed, and the block file written
  // whole. A record with ID 0 becomes a new row and takes its new ID; the
  // firm's folder is made when missing. Row and file go together: a failure of
  // either is shown and leaves the row as it was. Does not make the firm's
  // database. A new row's ID is told to onNewRow before its block is written.
  bool Save(const NewRowHook& onNewRow = {});

  // Writes the columns Save writes into the current (new or edited) row of
  // Firma, the tokens in the stored forms given (the transfer import, which
  // keeps the block file itself).
  void WriteColumns(platform::dao::CdbRecordset& firma, const std::string& stored1,
                    const std::string& stored2) const;

  // Sets (on) or clears the mask's bits in the flag word.
  void SetFlag(std::uint32_t mask, bool on);
  bool HasFlag(std::uint32_t mask) const { return (Flags() & mask) != 0; }

  // "<postal code> <town>, <street line>", parts left out when empty.
  std::string FormatAddress() const;
  void FormatAddress(std::string& out) const { out = FormatAddress(); }

  // The title of an invoice: for kind 1 (a bill) the firm's bill title; before
  // 2013 under the margin procedure "Faktura VAT marża", with reverse charge
  // "Faktura VAT "odwrotne obciążenie""; otherwise the firm's own title.
  std::string GetInvoiceTitle(int kind, bool before2013, bool margin, bool reverseCharge) const;
  // The same for a corrective invoice ("Faktura korygująca " and the marker).
  std::string GetCorrectionTitle(bool before2013, bool margin, bool reverseCharge) const;

  // The block.
  ByteBlock<firmblock::kSize> busidata{};

  // Members kept only in the row.
  std::int32_t id = 0;
  std::string fullName;       // NAZWA_PELNA, no limit
  std::string postalCode;     // KOD, 9
  std::string zusShortName;   // nazwa_zus, 31 (the ZUS program's limit)
  std::string docNameRK;      // DocNameRK, the title of a corrective bill, 40
  CDate ppkDate;              // data_ppk
  std::int16_t ppkFund = 0;   // fund_ppk
  std::uint8_t demo1 = 0;     // KSeF demo environment of token1 (accounting)
  std::uint8_t demo2 = 0;     // of token2 (invoicing)
  std::uint8_t demo2pdf = 0;  // print KSeF demo numbers
  std::uint8_t intvl = 5;     // minutes between receipt fetches, 0 none
  // The plain KSeF tokens (at most 64 characters). A stored token that the
  // program's key cannot open reads empty and is flagged here, so that the
  // KSeF client can ask for it again rather than take it as never set.
  std::string token1;
  std::string token2;
  bool token1Unreadable = false;
  bool token2Unreadable = false;

  // Block fields.
  std::uint32_t Flags() const { return busidata.Get<std::uint32_t>(firmblock::kFlags); }
  void SetFlags(std::uint32_t v) { busidata.Set(firmblock::kFlags, v); }

  std::string ShortName() const { return busidata.Text(firmblock::kShortName, 60); }
  void SetShortName(std::string_view v) { busidata.SetText(firmblock::kShortName, 60, v); }
  // 15 characters as entered.
  std::string Nip() const { return busidata.Text(firmblock::kNip, 15); }
  void SetNip(std::string_view v) { busidata.SetText(firmblock::kNip, 15, v); }
  std::string Regon() const { return busidata.Text(firmblock::kRegon, 9); }
  void SetRegon(std::string_view v) { busidata.SetText(firmblock::kRegon, 9, v); }
  // The alias (column CODE while bit 6 is clear; Read brings it here).
  std::string Alias() const { return busidata.Text(firmblock::kAlias, 30); }
  void SetAlias(std::string_view v) { busidata.SetText(firmblock::kAlias, 30, v); }
  std::string Descr1() const { return busidata.Text(firmblock::kDescr1, 40); }
  void SetDescr1(std::string_view v) { busidata.SetText(firmblock::kDescr1, 40, v); }
  std::string Ekd() const { return busidata.Text(firmblock::kEkd, 10); }
  void SetEkd(std::string_view v) { busidata.SetText(firmblock::kEkd, 10, v); }

  // Address. The country code may be empty (Poland).
  std::string CountryCode() const { return busidata.Text(firmblock::kCountryCode, 2); }
  void SetCountryCode(std::string_view v) { busidata.SetText(firmblock::kCountryCode, 2, v); }

  // E-mail: the long field, or the older short one when the long is empty.
  std::string Email() const;
  std::string LongEmail() const { return busidata.Text(firmblock::kLongEmail, 254); }
  void SetLongEmail(std::string_view v) { busidata.SetText(firmblock::kLongEmail, 254, v); }
  std::string ShortEmail() const { return busidata.Text(firmblock::kShortEmail, 30); }
  void SetShortEmail(std::string_view v) { busidata.SetText(firmblock::kShortEmail, 30, v); }

  // The tax office by its name (column URZ_NAZWA), the key of FindTaxOfficeByCode.
  std::string TaxOffice() const { return busidata.Text(firmblock::kTaxOffice, 40); }
  void SetTaxOffice(std::string_view v) { busidata.SetText(firmblock::kTaxOffice, 40, v); }

  // Registration.
  std::string RegAuthority() const { return busidata.Text(firmblock::kRegAuthority, 60); }
  void SetRegAuthority(std::string_view v) { busidata.SetText(firmblock::kRegAuthority, 60, v); }
  std::string RegName() const { return busidata.Text(firmblock::kRegName, 60); }
  void SetRegName(std::string_view v) { busidata.SetText(firmblock::kRegName, 60, v); }
  std::string RegNumber() const { return busidata.Text(firmblock::kRegNumber, 11); }
  void SetRegNumber(std::string_view v) { busidata.SetText(firmblock::kRegNumber, 11, v); }
  PackedDate RegDate() const { return busidata.Get<PackedDate>(firmblock::kRegDate); }
  void SetRegDate(PackedDate v) { busidata.Set(firmblock::kRegDate, v); }

  // Business.
  std::string BusinessKind() const { return busidata.Text(firmblock::kBusinessKind, 50); }
  void SetBusinessKind(std::string_view v) { busidata.SetText(firmblock::kBusinessKind, 50, v); }
  std::string BusinessPlace() const { return busidata.Text(firmblock::kBusinessPlace, 30); }
  void SetBusinessPlace(std::string_view v) { busidata.SetText(firmblock::kBusinessPlace, 30, v); }
  PackedDate StartDate() const { return busidata.Get<PackedDate>(firmblock::kStartDate); }
  void SetStartDate(PackedDate v) { busidata.Set(firmblock::kStartDate, v); }
  PackedDate EndDate() const { return busidata.Get<PackedDate>(firmblock::kEndDate); }
  void SetEndDate(PackedDate v) { busidata.Set(firmblock::kEndDate, v); }
  // The document-number format (at most 15 characters).
  std::string NumberFormat() const { return busidata.Text(firmblock::kNumberFormat, 15); }
  void SetNumberFormat(std::string_view v) { busidata.SetText(firmblock::kNumberFormat, 15, v); }
  std::int32_t AccountSetId() const { return busidata.Get<std::int32_t>(firmblock::kAccountSet); }
  void SetAccountSetId(std::int32_t v) { busidata.Set(firmblock::kAccountSet, v); }
  // The stocktaking date and the stocktaking tax amount (columns spare5, spare6).
  PackedDate StocktakingDate() const {
    return busidata.Get<PackedDate>(firmblock::kStocktakingDate);
  }
  void SetStocktakingDate(PackedDate v) { busidata.Set(firmblock::kStocktakingDate, v); }
  CAmount StocktakingTax() const {
    return CAmount::FromRaw(busidata.Get<std::int64_t>(firmblock::kStocktakingTax));
  }
  void SetStocktakingTax(CAmount v) { busidata.Set(firmblock::kStocktakingTax, v.GetRaw()); }

  // The code byte: the default lump-sum rate code / form of taxation.
  std::uint8_t CodeByte() const { return busidata[firmblock::kCodeByte]; }
  void SetCodeByte(std::uint8_t v) { busidata[firmblock::kCodeByte] = v; }
  std::uint8_t Marking() const { return busidata[firmblock::kMarking]; }
  void SetMarking(std::uint8_t v) { busidata[firmblock::kMarking] = v; }
  // The PDF password of the firm's sheet ("&Hasło PDF:"), kept as entered.
  std::string PdfPassword() const { return busidata.Text(firmblock::kPdfPassword, 32); }
  void SetPdfPassword(std::string_view v) { busidata.SetText(firmblock::kPdfPassword, 32, v); }

  // Declarations and payroll.
  std::string SignerFirstName() const { return busidata.Text(firmblock::kSignerFirstName, 15); }
  void SetSignerFirstName(std::string_view v) {
    busidata.SetText(firmblock::kSignerFirstName, 15, v);
  }
  std::string SignerSurname() const { return busidata.Text(firmblock::kSignerSurname, 30); }
  void SetSignerSurname(std::string_view v) { busidata.SetText(firmblock::kSignerSurname, 30, v); }
  std::string ZusAccount() const { return busidata.Text(firmblock::kZusAccount, 40); }
  void SetZusAccount(std::string_view v) { busidata.SetText(firmblock::kZusAccount, 40, v); }
  std::string ZusBranch() const { return busidata.Text(firmblock::kZusBranch, 30); }
  void SetZusBranch(std::string_view v) { busidata.SetText(firmblock::kZusBranch, 30, v); }
  std::string ZusUnit() const { return busidata.Text(firmblock::kZusUnit, 9); }
  void SetZusUnit(std::string_view v) { busidata.SetText(firmblock::kZusUnit, 9, v); }
  std::string NkpEmployment() const { return busidata.Text(firmblock::kNkpEmployment, 10); }
  void SetNkpEmployment(std::string_view v) { busidata.SetText(firmblock::kNkpEmployment, 10, v); }
  std::string NkpMandate() const { return busidata.Text(firmblock::kNkpMandate, 10); }
  void SetNkpMandate(std::string_view v) { busidata.SetText(firmblock::kNkpMandate, 10, v); }
  // The individual accident-insurance rate and the date from which it applies
  // (0 none), page "Kadry i płace": "od kiedy:", "w jakiej wysokości:".
  PackedDate AccidentRateFrom() const {
    return busidata.Get<PackedDate>(firmblock::kAccidentRateFrom);
  }
  void SetAccidentRateFrom(PackedDate v) { busidata.Set(firmblock::kAccidentRateFrom, v); }
  CRatio AccidentRate() const {
    return CRatio(busidata.Get<std::int16_t>(firmblock::kAccidentRate));
  }
  void SetAccidentRate(CRatio v) { busidata.Set(firmblock::kAccidentRate, v.GetValue()); }

  // Invoicing.
  std::string InvoiceTitle() const {
    return busidata.Text(firmblock::kInvoiceTitle, 40);
  }  // DocNameFV
  void SetInvoiceTitle(std::string_view v) { busidata.SetText(firmblock::kInvoiceTitle, 40, v); }
  std::string BillTitle() const { return busidata.Text(firmblock::kBillTitle, 40); }  // DocNameRU
  void SetBillTitle(std::string_view v) { busidata.SetText(firmblock::kBillTitle, 40, v); }
  std::string CorrectionTitle() const {
    return busidata.Text(firmblock::kCorrectionTitle, 40);
  }  // DocNameFK
  void SetCorrectionTitle(std::string_view v) {
    busidata.SetText(firmblock::kCorrectionTitle, 40, v);
  }
  std::int16_t DaysDue() const { return busidata.Get<std::int16_t>(firmblock::kDaysDue); }
  void SetDaysDue(std::int16_t v) { busidata.Set(firmblock::kDaysDue, v); }
  std::uint8_t PrintLogo() const { return busidata[firmblock::kPrintLogo]; }
  void SetPrintLogo(std::uint8_t v) { busidata[firmblock::kPrintLogo] = v; }
  std::uint8_t PrintSeller() const { return busidata[firmblock::kPrintSeller]; }
  void SetPrintSeller(std::uint8_t v) { busidata[firmblock::kPrintSeller] = v; }
  // Logo position and size and the text offset beside it, in millimetres.
  std::int16_t LogoX() const { return busidata.Get<std::int16_t>(firmblock::kLogoX); }
  void SetLogoX(std::int16_t v) { busidata.Set(firmblock::kLogoX, v); }
  std::int16_t LogoY() const { return busidata.Get<std::int16_t>(firmblock::kLogoY); }
  void SetLogoY(std::int16_t v) { busidata.Set(firmblock::kLogoY, v); }
  std::int16_t LogoCx() const { return busidata.Get<std::int16_t>(firmblock::kLogoCx); }
  void SetLogoCx(std::int16_t v) { busidata.Set(firmblock::kLogoCx, v); }
  std::int16_t LogoCy() const { return busidata.Get<std::int16_t>(firmblock::kLogoCy); }
  void SetLogoCy(std::int16_t v) { busidata.Set(firmblock::kLogoCy, v); }
  std::int16_t TextOffset() const { return busidata.Get<std::int16_t>(firmblock::kTextOffset); }
  void SetTextOffset(std::int16_t v) { busidata.Set(firmblock::kTextOffset, v); }

  // Named flags.
  bool IsLegalPerson() const { return HasFlag(firmflag::kLegalPerson); }
  bool IsPrivateRental() const { return HasFlag(firmflag::kPrivateRental); }

 private:
  friend class AddressFields<FirmRecord>;
  const ByteBlock<firmblock::kSize>& AddressBlock() const { return busidata; }
  ByteBlock<firmblock::kSize>& AddressBlock() { return busidata; }

  void ReadColumns(platform::dao::CdbRecordset& firma);

  // The tokens as the row holds them, kept so that a token this workstation
  // cannot open is written back unchanged rather than lost.
  std::string storedToken1_;
  std::string storedToken2_;
};

// The firm's block file: <firm folder>/busidata.
std::string GetFirmBlockPath(std::int32_t firmId);
