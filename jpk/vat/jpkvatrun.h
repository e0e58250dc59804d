#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlstream.h"
#include "database/pool/dbpool.h"
#include "documents/record/docpayment.h"
#include "edeclarations/kit/runprogress.h"
#include "jpk/common/jpkseams.h"
#include "jpk/common/jpktempfile.h"
#include "platform/dao/dao.h"

class FirmRecord;
struct DocRecord;

// The constants of a JPK_VAT schema variant: codes, namespace, CelZlozenia
// and the numbering of the K_ positions.
struct JpkVatVariant {
  const char* systemCode;
  const char* version;
  const char* variantText;
  const char* ns;
  const char* purpose;
  int firstSales;
  int special;
  int declOnly;
  int lastSales;
  int firstPurchase;
  int badDebt1;
  int badDebt4;  // 0: none
};
const JpkVatVariant& JpkVatVariantOf(int variant);

// One run of the JPK_VAT writer: its period, tables, sums and output.
class JpkVatRun {
 public:
  JpkVatRun(std::int32_t firmId, PackedDate from, PackedDate to, int variant, bool rebuild)
      : firmId_(firmId), from_(from), to_(to), variant_(variant), rebuild_(rebuild) {}
  bool Run(const FirmRecord& firm, JpkOutFile* out);

 private:
  // The thirteen sales positions (+0..+12) and the net of supplies where the
  // buyer is the taxpayer (13).
  using Sums14 = std::array<CAmount, 14>;
  struct ShownFailure {};

  const JpkVatVariant& v() const { return JpkVatVariantOf(variant_); }
  void StartSalesRow(PackedDate issue, const std::string& name, const std::string& address,
                     const std::string& party, const std::string& number, PackedDate sale);
  void StartPurchaseRow(PackedDate invoice, const std::string& name, const std::string& address,
                        const std::string& party, const std::string& number, PackedDate receipt);
  // A row for a purchase document: its contractor, invoice and receipt dates.
  void StartPurchaseRow(const DocRecord& doc);
  // Scales the document to the part that counts (in złoty) and gives its net
  // and VAT; half of the VAT (and with `halfNet` the net) of a car cost.
  // The taxed net and VAT of a registration of a document (TaxOfRegistration).
  // before: what the document's earlier register lines brought.
  static void PurchaseAmounts(const DocRecord& doc, CAmount part, bool halfNet, CAmount& net,
                              CAmount& vat, CAmount before = CAmount());
  void K(int number, CAmount amount, bool force);
  void SalesPositions(const Sums14& s, bool negate);
  bool CheckSalesDoc(DocRecord& doc);
  bool CheckPurchaseDoc(DocRecord& doc);
  bool SalesRegister();
  bool OtherTransactions();
  bool ReceiptCorrection();
  void DeclarationSales();
  bool PurchaseSide();
  bool PurchaseRegister();
  bool BadDebtCorrection();
  bool BadDebtIncrease();
  void RoundingRow(const char* name, int position, CAmount net, CAmount vat);
  bool Step(PackedDate date);
  bool ReadDoc(std::int32_t id, DocRecord& doc);
  void ReadRow(platform::dao::CdbRecordset& rs, DocRecord& doc);

  std::int32_t firmId_;
  PackedDate from_, to_;
  PackedDate settlementFrom_ = 0, settlementTo_ = 0;
  int variant_;
  bool rebuild_;
  bool doNotAsk_ = false;
  bool cancelled_ = false;
  long salesRows_ = 0;
  long purchaseRows_ = 0;
  CAmount due_;
  CAmount input_;
  std::array<Sums14, 2> groups_{};
  JpkVat7Amounts vat7_;
  CRatio ratio_;
  bool ratioForNet_ = false;
  std::vector<DocPayment> payments_;
  std::unique_ptr<JpkTempFile> file_;
  std::unique_ptr<XmlStreamWriter> w_;
  std::unique_ptr<RunProgress> progress_;
  DbRef ref_;
  platform::dao::CdbRecordset ledger_, master_, iva_, docPay_, sr_, inputVat_;
};
