/*
 * Reads, stores and deletes contractor rows in a firm's own database or, for firm 0, in the main
 * one. SaveContractor and DeleteContractor both get their database from OpenContractorDatabase and
 * give up when it is null. A save first fills the derived fields of the caller's record, then adds
 * or edits the row and hands a new ID back in the record. Both turn a database exception into a
 * shown error and false, while Read lets it through.
 */
#include "firms/contractorstore.h"

#include "base/text/utf8.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"

namespace dao = platform::dao;

namespace {

std::string ContractorColumn(dao::CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

}  // namespace

void ContractorRecord::Read(dao::CdbRecordset& rs) {
  ContractorData data;
  // ContractorData reads its own share of the columns; the five it has no field for are read below
  // one by one, so rs has to hold those as well.
  data.ReadFromRecordset(rs);
  id = data.id;
  name = data.name;
  address = data.address;
  country = data.country;
  nip = data.nip;
  regon = data.regon;
  bankAccount = data.bankAccount;
  notes1 = data.notes1;
  notes2 = data.notes2;
  account = data.account;
  signatory = data.signatory;
  invoiceNote = data.invoiceNote;
  proc = data.proc;
  priceLevel = data.priceLevel;
  discount = data.discount;
  vatId = ContractorColumn(rs, "VATN");
  address1 = ContractorColumn(rs, "ADRES_1");
  address2 = ContractorColumn(rs, "ADRES_2");
  phone = ContractorColumn(rs, "Phone");
  email = ContractorColumn(rs, "EMail");
}

ContractorData ContractorRecord::ToData() const {
  // vatId, address1, address2, phone and email are not carried over, so a full record can't be
  // rebuilt from the result.
  ContractorData d;
  d.id = id;
  d.name = name;
  d.address = address;
  d.country = country;
  d.nip = nip;
  d.regon = regon;
  d.bankAccount = bankAccount;
  d.notes1 = notes1;
  d.notes2 = notes2;
  d.account = account;
  d.signatory = signatory;
  d.invoiceNote = invoiceNote;
  d.proc = proc;
  d.priceLevel = priceLevel;
  d.discount = discount;
  return d;
}

dao::CdbDatabase* OpenContractorDatabase(std::int32_t firmId, DbRef& ref) {
  if (firmId == 0) return GetMainDatabase();
  try {
    OpenFirmDatabase(ref, firmId);
    // The pointer comes from ref, so the caller declares ref and keeps it while it works with the
    // database.
    return ref.GetDatabase();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return nullptr;
  }
}

bool SaveContractor(std::int32_t firmId, ContractorRecord& record) {
  DbRef ref;
  dao::CdbDatabase* db = OpenContractorDatabase(firmId, ref);
  if (!db) return false;
  record.vatId = PartyVatKey(record.country, record.nip);
  // The cut counts code points, not bytes, so a Polish letter is not split in the middle of its
  // UTF-8 bytes. A joined address of 260 characters keeps its first 255.
  if (!record.address1.empty() || !record.address2.empty())
    record.address = FromCodePoints(
        ToCodePoints(JoinCommaSeparated(record.address1, record.address2)).substr(0, 255));
  try {
    dao::CdbRecordset rs = db->OpenRecordset("Kontrahent", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (record.id == 0) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(record.id)});
      if (rs.GetNoMatch()) {
        rs.AddNew();
        // The row of this ID is gone, so the contractor is added again; id goes back to 0 so that
        // the new ID is read below.
        record.id = 0;
      } else {
        rs.Edit();
      }
    }
    const struct {
      const char* column;
      const std::string* value;
    } texts[] = {
        {"NAZWA", &record.name},
        {"NIP", &record.nip},
        {"VATN", &record.vatId},
        {"REGON", &record.regon},
        {"Address", &record.address},
        {"ADRES_1", &record.address1},
        {"ADRES_2", &record.address2},
        {"NR_KONTA", &record.bankAccount},
        {"UWAGI_1", &record.notes1},
        {"UWAGI_2", &record.notes2},
        {"Phone", &record.phone},
        {"EMail", &record.email},
        {"Account", &record.account},
        {"InvNote", &record.invoiceNote},
        {"InvSignatory", &record.signatory},
        {"country", &record.country},
    };
    for (const auto& t : texts) rs.SetField(t.column, TextToVariantOrNull(*t.value));
    SetFieldInt16(rs, "InvPriceLevel", record.priceLevel);
    SetFieldDouble(rs, "InvDiscount", record.discount);
    SetFieldLong(rs, "proc", record.proc);
    rs.Update();
    if (record.id == 0) {
      // In DAO the added row does not become the current one after Update; the recordset has to
      // move to it before ID is read.
      rs.SetBookmark(rs.GetLastModified());
      ReadFieldAsLong(rs, "ID", &record.id);
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool DeleteContractor(std::int32_t firmId, std::int32_t contractorId) {
  DbRef ref;
  dao::CdbDatabase* db = OpenContractorDatabase(firmId, ref);
  if (!db) return false;
  try {
    // An ID without a row deletes nothing, which is no error and gives true.
    db->Execute("DELETE FROM Kontrahent WHERE ID = ?", dao::dbFailOnError,
                {dao::Variant(contractorId)});
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
