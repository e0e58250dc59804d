#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invoicechecks.h"
#include "invoicing/model/invoicesave.h"
#include "platform/dao/dao.h"

class GoodsQtyAccumulator;

// One line of a corrected document as a correction shows it: the line as it
// stood before and as it reads after. changed: bit 0 the exemption basis,
// bit 1 the description or unit, bit 2 the classification (the purchase price
// of a margin line), price, quantity or rate; 0 the line is not corrected.
struct CorrItem {
  std::uint8_t changed = 0;
  InvLine before;
  InvLine after;
  bool Corrected() const { return changed != 0; }
};

std::uint8_t CorrectionChangedFlags(const InvLine& before, const InvLine& after, bool margin);

// The totals a correction makes: every change is after - before.
struct CorrectionTotals {
  CAmount receivable;  // the change of the amount due (DocAmt)
  CAmount net;         // the receivable change less the VAT changes
  RateSummary rows{};  // per rate code the change of value, VAT and VAT in PLN
  CAmount art100;      // the change of the art. 100 services
  int quantityDecimals = 0;
  // The gross totals of both sides (after rescaling an advance-type one).
  CAmount grossBefore;
  CAmount grossAfter;
};

// A correction of a VAT invoice, bill or order: its own header, the header
// values of the corrected document it takes, and every line before and after
// it. The correction dialog edits it; printing, the KSeF commands and the
// export read a stored one.
struct CorrectionDoc {
  // The correction.
  std::int32_t id = 0;
  std::string series;
  std::int16_t type = 2;     // 2 invoice, 3 bill, -1 order
  std::uint8_t typex = 0;    // 1 advance, 2 settlement (orders: 2)
  std::int32_t number = 0;
  std::string suffix;
  CDate issueDate;
  CDate dueDate;
  CDate shipDate;
  std::uint8_t shipMonthly = 0;
  std::uint8_t shipDateKind = 0;
  std::string nip, regon, name, address, country;
  std::string recipientName, recipientAddress;
  std::uint8_t recipientRole = 0;
  std::string signatory;
  std::string reason;
  std::string notes;  // LF line breaks
  std::uint8_t taxByItem = 0;
  std::int32_t proc = 0;
  std::uint8_t docType = 0;
  std::string bankAccount;
  // Advance-type: P_15ZK, the amount paid (an advance) or left to pay (a
  // final invoice, art. 106f ust. 3) before the correction, and that after it
  // (an advance's is given; a final invoice's follows from its lines).
  CAmount p15zk;
  CAmount afterAmount;
  CAmount amount;       // DocAmt: the change of the amount due
  // A raising correction whose cause existed at the sale: it belongs to the
  // corrected invoice's period (art. 29a ust. 17 of the VAT act).
  std::uint8_t causeAtSale = 0;
  std::string ksefNumber;  // its own KSeF number, once accepted
  std::uint8_t marginKind = 0;
  std::uint8_t reverseCharge = 0;
  std::uint8_t optionByte = 0;  // the low byte of its spare2

  // The corrected document.
  std::int32_t applyToId = 0;
  CDate applyDate;
  std::int32_t applyNumber = 0;
  std::string applySuffix;
  std::string applyKsefNumber;
  std::uint8_t applyDocType = 0;
  CurrencyRate currency;
  std::uint8_t grossPricing = 0;
  std::uint8_t receiverSigns = 1;
  std::uint8_t issuerSigns = 1;
  std::uint8_t rateSet = 2;
  std::string purchaseDoc;

  // Earlier advance invoices (advance-type corrections): as stored with a
  // stored correction, or the order's advances and their corrections for a
  // new one.
  std::vector<PrevAdvance> advances;
  std::vector<AdvEntry> advanceEntries;
  std::vector<CorrItem> items;

  // Where the correction stands among the corrected document's corrections:
  // the key of the latest earlier one (the ordering guard), its own stored
  // key, and whether later ones exist.
  PackedDate guardDate = 0;
  std::int32_t guardNumber = 0;
  PackedDate storedDate = 0;
  std::int32_t storedNumber = 0;
  bool laterExist = false;

  bool IsAdvanceType() const { return type == 2 && (typex == 1 || typex == 2); }
  bool IsAdvanceCorrection() const { return type == 2 && typex == 1; }
  bool IsOrder() const { return type == -1; }
  // "%ld%s" of the number and the suffix joined with the series.
  std::string FullNumber() const;
  std::string ApplyFullNumber() const;
  // Line i as corrected: its after-line when corrected, else its before-line.
  const InvLine& LineAt(std::size_t i) const;
  bool AnyCorrected() const;
  // The earlier advances that do not sort after the correction, counted as a
  // document of the kind on its date and number (the stored list as it is
  // when the order's list is not known).
  std::vector<PrevAdvance> AdvancesBefore(std::int16_t kind) const;
  // The totals of the lines before and as corrected (the rules of one
  // document's totals on each side; an advance's sides scaled to P_15ZK and
  // the amount after it). A final invoice's correction changes what is left
  // to pay by what its lines change: the advances it deducts stay.
  CorrectionTotals ComputeTotals() const;
  // The amount of an advance's correction (after - P_15ZK), else DocAmt.
  CAmount CorrectionAmount() const { return IsAdvanceCorrection() ? afterAmount - p15zk : amount; }
  // TypKorekty as stored: 1 a raising correction whose cause existed at the
  // sale, booked in the corrected invoice's period; 2 one booked when issued.
  std::uint8_t CorrectionType(const CorrectionTotals& totals) const;
  // The stock of the lines is kept: a corrective invoice that is not an
  // advance correction and a corrective bill (stock), a corrective order of a
  // reserving document (reservations).
  bool TracksStock() const;
  bool ReservationMode() const { return type == -1; }
};

// Reads what the correction takes of its corrected document (ApplyToID):
// currency, gross pricing, signatures, rate set, for a new correction its
// doc_type, the delivery-date kind, dok_nab of a margin invoice, its KSeF
// number; and the lines: a new correction shows them with every stored
// correction applied, a stored one those before its entry and its own after
// it. false after the message ("Nie znaleziono korygowanej faktury", "Błąd
// odczytu korekty", the unknown rate set or rate, a database error).
bool ReadCorrectedDocument(platform::dao::CdbDatabase& db, CorrectionDoc& doc, bool isNew);

// Loads a stored correction with its corrected document ("Nie znaleziono
// dokumentu" when the row is missing).
bool LoadCorrection(platform::dao::CdbDatabase& db, std::int32_t id, CorrectionDoc& doc);
bool LoadCorrection(std::int32_t firmId, std::int32_t id, CorrectionDoc& doc);

// The stock change the stored correction made, given back (after - before
// of its changed stock lines), and the one the correction as edited makes
// (that plus before - after of each corrected stock line).
void StoredCorrectionStock(const CorrectionDoc& doc, GoodsQtyAccumulator& stored);
void CurrentCorrectionStock(const CorrectionDoc& doc, const GoodsQtyAccumulator& stored,
                            GoodsQtyAccumulator& current);

// What the correction's checks need besides the document.
struct CorrectionCheckInput {
  CorrectionDoc* doc = nullptr;  // the guard step may raise its date and number
  EntryState issueDateState = EntryState::kValid;
  bool readOnly = false;
  bool sentToKsef = false;
  std::string accountCurrency;  // of the bank account chosen
  std::string accountCountry;
  std::string bic;
};

// The checks before the numbering checks (date, order of corrections,
// exemption bases, something corrected) and those after the stock check
// (reason, notes, bank account), as ordered findings.
std::vector<InvoiceFinding> CorrectionFindingsBefore(const CorrectionCheckInput& input);
std::vector<InvoiceFinding> CorrectionFindingsAfter(const CorrectionCheckInput& input);

struct CorrectionSaveRequest {
  CorrectionDoc* doc = nullptr;
  bool isNew = true;
  bool monthly = false;
  bool jointNumbering = false;
  GoodsQtyAccumulator* stock = nullptr;  // the current accumulator
};

// A correction raises the tax base or the tax (in the corrected invoice's
// currency): its period may then be that of its cause (art. 29a ust. 17).
bool CorrectionRaises(const CorrectionTotals& totals);

// Stores the correction in one transaction under the firm database's write
// lock: the corrected document's line block without the correction's old
// entry and with its new one (CorrCnt, CorrAmt), the corrected document's
// balance (corrective invoices but advance ones, corrective bills), the
// correction's row, its earlier advances and the stock changes. The number is
// checked inside the lock ("Jest już dokument o numerze %1", the next free
// one proposed); a 129th correction gives 3035's text; other database
// errors are shown. Everything is rolled back on failure. A total past the
// amount's range is refused before anything is written (told).
InvoiceSaveOutcome SaveCorrection(platform::dao::CdbDatabase& db, CorrectionSaveRequest& request);
