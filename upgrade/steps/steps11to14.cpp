// The upgrade steps of generations 11 to 14: the right to edit exchange
// rates, the documents' VAT dates with the purchase-register amounts since
// 2013, the payment list made a long binary, and the firm's bank account put
// on its invoices (the schema changes are declared in
// database/upgrade/schema11to15.cpp).
#include <map>

#include "database/fields/fieldhelpers.h"
#include "database/folder/dbtag.h"
#include "database/upgrade/stepschema.h"
#include "upgrade/steps/blockimage.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

constexpr PackedDate kFirstRegisterDay = MakePackedDate(2013, 1, 1);

// The thirteen amounts of a purchase, added in this order.
constexpr int kPurchaseAmounts[] = {
    docblock::kNetBasic,    docblock::kNetReduced, docblock::kNetSuperReduced, docblock::kNetFarmer,
    docblock::kNetTaxi,     docblock::kNetZero,    docblock::kNetExempt,       docblock::kNetNotSubject,
    docblock::kVatBasic,    docblock::kVatReduced, docblock::kVatSuperReduced, docblock::kVatFarmer,
    docblock::kVatTaxi};

// The right to edit exchange rates, unless it is there.
void AddRateRight(dao::CdbDatabase& main) {
  dao::CdbRecordset rs = main.OpenRecordset("Rit", dao::dbOpenTable);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int16_t group = 0;
    std::int16_t option = 0;
    ReadFieldAsShort(rs, "CLASS", &group);
    ReadFieldAsShort(rs, "OPTION", &option);
    if (group == 1 && option == 7) return;
  }
  rs.AddNew();
  SetFieldInt16(rs, "CLASS", 1);
  SetFieldInt16(rs, "OPTION", 7);
  SetFieldString(rs, "DESCR", "Edycja kursów walut");
  rs.Update();
}

// The documents of the purchase register from 2013 (in the order of their VAT
// date) get their register row with the total of their amounts.
void FillInputVat(dao::CdbDatabase& db) {
  dao::CdbRecordset ledger = db.OpenRecordset(
      "SELECT ID, DataVAT, RZ, RST, RZB, bin1, bin2 FROM Ledger WHERE DataVAT >= ? "
      "ORDER BY DataVAT, NPR, ID",
      dao::dbOpenSnapshot, dao::dbReadOnly, {dao::Variant::Long(static_cast<std::int32_t>(kFirstRegisterDay))});
  dao::CdbRecordset input = db.OpenRecordset("InputVAT", dao::dbOpenTable);
  for (; !ledger.GetEOF(); ledger.MoveNext()) {
    std::int32_t id = 0, date = 0, rz = 0, rst = 0, rzb = 0;
    ReadFieldAsLong(ledger, "ID", &id);
    ReadFieldAsLong(ledger, "DataVAT", &date);
    ReadFieldAsLong(ledger, "RZ", &rz);
    ReadFieldAsLong(ledger, "RST", &rst);
    ReadFieldAsLong(ledger, "RZB", &rzb);
    if (rz == 0 && rst == 0 && rzb == 0) continue;
    const BlockImage block(ledger.GetField("bin1"), ledger.GetField("bin2"));
    if (!block.whole) continue;
    CAmount total;
    for (int offset : kPurchaseAmounts) total = total.Add(block.AmountAt(offset));
    input.AddNew();
    SetFieldLong(input, "RegDate", date);
    SetFieldLong(input, "DocID", id);
    WriteFieldAmount(input, "PayAmt", &total);
    SetFieldLong(input, "RZ", rz);
    SetFieldLong(input, "RST", rst);
    SetFieldLong(input, "RZB", rzb);
    input.Update();
  }
}

// The firm's account becomes its bank account in złoty and every invoice's.
void PutBankAccount(dao::CdbDatabase& db, const std::string& account) {
  if (account.empty()) return;
  dao::CdbRecordset rs = db.OpenRecordset("BankAcct", dao::dbOpenTable);
  rs.AddNew();
  SetFieldString(rs, "cy", "PLN");
  SetFieldString(rs, "account", account);
  WriteFieldBool(rs, "default", true);
  rs.Update();
  db.Execute("UPDATE Invoice SET BankAcct = ?", dao::dbFailOnError, {dao::Variant::Text(account)});
}

void ApplyChanges(dao::CdbDatabase& db, int generation, const std::function<void()>& convert) {
  const schema::FileChanges& changes = *schema::FindStepSchema(generation)->Of(schema::DbKind::Firm);
  schema::ApplyChangesBefore(db, changes);
  if (convert) convert();
  schema::ApplyChangesAfter(db, changes);
}

}  // namespace

bool UpgradeGen11(const std::string& folder) { return RunMainStep(folder, 11, AddRateRight); }

bool UpgradeGen12(const std::string& folder) {
  StepPlan plan{12,
                nullptr,
                {},
                {{schema::DbKind::Firm, kAtOrAboveTarget,
                  [](dao::CdbDatabase& db, bool isTemplate, long) {
                    if (!isTemplate) FillInputVat(db);
                  }}},
                true};
  plan.wrongVersion = UpgradeStepFrame::WrongVersion::Report;
  return RunStep(folder, plan);
}

// A firm file at 13 gets the changes of 13 and goes straight on with those of
// 14, in its one transaction.
bool UpgradeGen13(const std::string& folder) {
  std::map<long, std::string> accounts;
  UpgradeStepFrame frame(folder, UpgradeStepFrame::WrongVersion::Report);
  frame.ReadIds("Firma", [&](dao::CdbDatabase& main) {
    dao::CdbRecordset rs = main.OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::int32_t id = 0;
      ReadFieldAsLong(rs, "ID", &id);
      ReadFieldString(rs, "BANK_NR_RACH", &accounts[id]);
    }
  });
  UpgradeStepFrame::Conversion conversion;
  conversion.expected = {13, 14};
  conversion.target = 15;
  conversion.convert = [&](dao::CdbDatabase& db, bool isTemplate, long id) {
    if (GetDbTag(db) == 13) ApplyChanges(db, 13, {});
    ApplyChanges(db, 14, [&] {
      if (!isTemplate) PutBankAccount(db, accounts[id]);
    });
  };
  frame.ConvertFiles(schema::DbKind::Firm, conversion);
  return frame.Finish();
}
