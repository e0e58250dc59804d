/*
 * Moves banks between rows of the table Banki and a fixed-size byte block, and stores, deletes and
 * looks them up. Get and Set convert single fields between UTF-8 and the block's Windows-1250;
 * ReadBankRecord and WriteBankRecord build on them for whole rows. Country and code live in
 * columns of their own, which form the key for Seek, while the other fields travel together in
 * bin.
 */
#include "bank/banks/bankrecord.h"

#include <algorithm>
#include <cstring>

#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"
#include "platform/win/codepage.h"

namespace dao = platform::dao;
using platform::win::CodePage;

namespace {

// The fields kept in bin; each ends with its terminator.
constexpr BankRecord::Field kBinFields[] = {
    BankRecord::kName,    BankRecord::kPostalCode, BankRecord::kTown,  BankRecord::kStreet,
    BankRecord::kHouseNo, BankRecord::kPhone,      BankRecord::kNotes, BankRecord::kBic,
};

// The settlement number of the social insurance institution's accounts.
constexpr const char* kZusSettlementNumber = "60000002";

}  // namespace

std::string BankRecord::Get(Field field) const {
  const auto* begin = reinterpret_cast<const char*>(block.data() + field.offset);
  // The length is bounded by the field, so a text that fills it without a terminator does not run
  // into the next one.
  const std::size_t length = ::strnlen(begin, field.size);
  return platform::win::ToUtf8(std::string_view(begin, length), CodePage::Windows1250);
}

void BankRecord::Set(Field field, std::string_view text) {
  const std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  std::uint8_t* out = block.data() + field.offset;
  // Clearing the whole field removes the tail of a longer earlier text and supplies the
  // terminator. A 7-byte field thus takes six bytes of text, such as "00-950".
  std::memset(out, 0, field.size);
  std::memcpy(out, bytes.data(), std::min(bytes.size(), field.size - 1));
}

void ReadBankRecord(BankRecord& out, dao::CdbRecordset& rs) {
  out.block.fill(0);
  const dao::Variant bin = rs.GetField("bin");
  // Any other type, such as Null, leaves the block zeroed, so its fields read as empty.
  if (bin.vt() == dao::VT_BINARY) {
    const std::vector<std::uint8_t>& bytes = bin.bytes();
    std::copy_n(bytes.begin(), std::min(bytes.size(), kBankBinSize), out.block.begin());
  }
  // Stored bytes may lack terminators; for the name, at offset 0 with size 41, byte 40 is set.
  // Country and code are not in this list because Set terminates them.
  for (const BankRecord::Field& f : kBinFields) out.block[f.offset + f.size - 1] = 0;
  std::string country, code;
  ReadFieldString(rs, "country", &country);
  ReadFieldString(rs, "code", &code);
  out.Set(BankRecord::kCountry, country.empty() ? "PL" : country);
  out.Set(BankRecord::kCode, code);
}

void WriteBankRecord(const BankRecord& record, dao::CdbRecordset& rs) {
  const std::string country = record.Country();
  SetFieldString(rs, "country", country.empty() ? "PL" : country);
  SetFieldString(rs, "code", record.Code());
  // Bytes 231 onwards hold country and code, already written to their columns, and stay out of
  // bin.
  rs.SetField("bin", dao::Variant::Binary(record.block.data(), kBankBinSize));
}

namespace {

dao::CdbRecordset OpenBanks(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Banki", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  return rs;
}

}  // namespace

// An empty code is refused before the table is opened. If the old row is no longer found, the
// record is added as new instead.
bool StoreBank(dao::CdbDatabase& mainDb, const BankRecord& record, std::string_view oldCountry,
               std::string_view oldCode) {
  const std::string code = record.Code();
  if (code.empty()) {
    MsgBox("Trzeba podać numer rozliczeniowy banku.", MB_OK | MB_ICONWARNING);
    return false;
  }
  try {
    dao::CdbRecordset rs = OpenBanks(mainDb);
    if (oldCode.empty()) {
      rs.AddNew();
    } else {
      // An empty old country is sought as "PL", the value WriteBankRecord stores for it.
      rs.Seek("=", {dao::Variant(std::string(oldCountry.empty() ? "PL" : oldCountry)),
                    dao::Variant(std::string(oldCode))});
      if (rs.GetNoMatch()) {
        rs.AddNew();
      } else {
        rs.Edit();
      }
    }
    WriteBankRecord(record, rs);
    // The key is checked here, so a code taken by another bank surfaces as the duplicate key error
    // handled below.
    rs.Update();
  } catch (const dao::CdbException& e) {
    if (e.Number() == dao::err::kDuplicateKey)
      MsgBox("Bank " + record.Country() + " " + code + " jest już w słowniku.",
             MB_OK | MB_ICONWARNING);
    else
      ShowDaoError(e);
    return false;
  }
  return true;
}

bool DeleteBank(dao::CdbDatabase& mainDb, std::string_view country, std::string_view code) {
  try {
    // dbFailOnError turns a failed delete into an exception; matching no row is no error and gives
    // true.
    mainDb.Execute("DELETE FROM Banki WHERE country = ? AND code = ?", dao::dbFailOnError,
                   {dao::Variant(std::string(country)), dao::Variant(std::string(code))});
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string LookupBankName(dao::CdbDatabase& mainDb, std::string_view account, std::string* bic) {
  if (bic) bic->clear();
  std::string country, code;
  // An IBAN yields country and settlement number; failing that, an "account/BIC" text yields its
  // country, and the BIC serves as the code.
  if (!ValidateIban(account, &country, &code, nullptr, false)) {
    std::string bicCode;
    if (!SplitAccountAndBic(account, &country, &bicCode, nullptr)) return {};
    code = bicCode;
    // Set before the search, so the caller gets the BIC even when the bank is not listed; the
    // row's own BIC fills in only if this is empty.
    if (bic) *bic = bicCode;
  }
  std::string name;
  try {
    dao::CdbRecordset rs = mainDb.OpenRecordset("Banki", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(country), dao::Variant(code)});
    if (!rs.GetNoMatch()) {
      BankRecord record;
      ReadBankRecord(record, rs);
      name = record.Name();
      if (bic && bic->empty()) *bic = record.Bic();
    }
  } catch (const dao::CdbException& e) {
    // No return here: after an error the name is still empty and the fallback below can apply.
    ShowDaoError(e);
  }
  if (name.empty() && country == "PL" && code == kZusSettlementNumber) name = "NBP ZUS Składki";
  return name;
}

std::string LookupBankName(std::string_view account, std::string* bic) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) {
    // Cleared as in the other overload, so no BIC of an earlier lookup remains.
    if (bic) bic->clear();
    return {};
  }
  return LookupBankName(*db, account, bic);
}
