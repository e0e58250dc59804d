/*
 * Holds the KSeF client and the fixed-asset wizard as replaceable callables, so document entry can
 * call them without knowing their UI, and reads recent B+R descriptions from a firm's database. A
 * setter replaces the whole stored value, and the matching Has function tells whether it can be
 * used.
 */
#include "documents/ui/entry/entryservices.h"

#include "base/dates/month.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace entryservices_impl {

KsefDocumentService& Ksef() {
  // Built on the first call, so a setter works even when it runs during another file's static
  // initialisation.
  static KsefDocumentService service;
  return service;
}

FixedAssetWizard& Wizard() {
  static FixedAssetWizard wizard;
  return wizard;
}

}  // namespace entryservices_impl

using namespace entryservices_impl;

void SetKsefDocumentService(KsefDocumentService service) { Ksef() = std::move(service); }
bool HasKsefDocumentService() {
  const KsefDocumentService& s = Ksef();
  return s.readReadingToken && s.fetchInvoice;
}
const KsefDocumentService& GetKsefDocumentService() { return Ksef(); }

void SetFixedAssetWizard(FixedAssetWizard wizard) { Wizard() = std::move(wizard); }
bool HasFixedAssetWizard() { return static_cast<bool>(Wizard()); }
void RunFixedAssetWizard(std::int32_t firmId, const DocRecord& document, QWidget* parent) {
  // With no wizard set this does nothing; calling an empty std::function would throw.
  if (Wizard()) Wizard()(firmId, document, parent);
}

std::vector<std::string> LoadRdDescriptions(std::int32_t firmId, int year, int month) {
  std::vector<std::string> out;
  CMonth first(year, month);
  // January 2024 becomes November 2023, so the range runs from 1 November 2023 to 31 January 2024,
  // both days included.
  first.AddMonths(-2);
  const PackedDate from = MakePackedDate(first.year(), first.month(), 1);
  const PackedDate to = PackedLastDayOfMonth(year, month);
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT DISTINCT RD FROM Ledger WHERE DocDate BETWEEN ? AND ?", dao::dbOpenSnapshot, 0,
        {dao::Variant::Long(static_cast<std::int32_t>(from)),
         dao::Variant::Long(static_cast<std::int32_t>(to))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::string text;
      ReadFieldString(rs, "RD", &text);
      if (!text.empty()) out.push_back(text);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return out;
}
