#include "exchange/restore/generaltables.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bank/banks/bankrecord.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "base/files/fileerror.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/generalfiles.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/unread.h"
#include "firms/ownerstore.h"
#include "firms/taxoffice.h"
#include "platform/dao/dao.h"
#include "platform/win/codepage.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

constexpr const char* kNoKeyText =
    "Nie odtworzono %s – na tym stanowisku brak klucza, którym je zaszyfrowano";

TableLayout Described(const char* file, const char* table, const char* noun, int fields) {
  TableLayout t;
  t.file = file;
  t.table = table;
  t.noun = noun;
  t.database = TargetDb::Main;
  t.fieldCount = fields;
  return t;
}

}  // namespace

ParmsRec ParseParmsLine(const TsvFields& f) {
  ParmsRec p;
  PayrollParmsColumns().Read(f, p);
  return p;
}

TableLayout TaxOfficesLayout() {
  TableLayout t = Described("us.tsv", "US", "urzędów skarbowych", 0);
  t.columns = TaxOfficeColumns();
  t.fileMessage = "Nie odtworzono urzędów skarbowych";
  // The new folder's main database comes with the offices of the dictionary;
  // the archive's list replaces them (added to them, they were doubled).
  t.emptyFirst = true;
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    TaxOfficeRecord office;
    office.SetCode(f.Text(0));
    office.name = f.Text(1);
    office.SetPostalCode(f.Text(2));
    office.SetTown(f.Text(3));
    office.SetStreet(f.Text(4));
    office.SetHouseNumber(f.Text(5));
    office.SetPhone1(f.Text(6));
    office.SetPhone2(f.Text(7));
    for (int a = 0; a < 5; ++a)
      office.SetAccountNumber(static_cast<TaxOfficeRecord::Account>(a), f.Text(8 + a));
    office.SetNotes(f.Text(13));
    WriteTaxOfficeRecord(office, *row.rs);
  };
  return t;
}

TableLayout RouteDescriptionsLayout() {
  // Enough fields for the 50 characters kept, TABs counted.
  TableLayout t = Described("w3_opis.txt", "W3_opis", "szablonów tras", 51);
  t.fileMessage = "Nie odtworzono szablonów tras";
  t.setFields = [](RowContext& row) {
    // The line is one description, TABs and all.
    std::string line;
    for (int i = 0; i < row.fields.found(); ++i) {
      if (i > 0) line += '\t';
      line += row.fields.Raw(i);
    }
    row.rs->SetField("opis", TextToVariantOrNull(CutToChars(
                                 platform::win::ToUtf8(line, platform::win::CodePage::Windows1250), 50)));
  };
  return t;
}

TableLayout PayrollParmsLayout() {
  TableLayout t = Described("parms.tsv", "parms", "parametrów kadrowo-płacowych", 0);
  t.columns = PayrollParmsColumns().columns();
  t.fileMessage = "Nie odczytano parametrów kadrowo-płacowych";
  // Emptied and refilled in one transaction: a failure keeps the old rows.
  t.emptyFirst = true;
  t.setFields = [](RowContext& row) {
    const ParmsRec p = ParseParmsLine(row.fields);
    const CDate from(p.from_date);
    WriteFieldDate(*row.rs, "from_date", &from);
    p.Write(*row.rs);
  };
  return t;
}

TableLayout CurrenciesLayout() {
  TableLayout t = Described("waluty.tsv", "waluty", "walut", 0);
  t.columns = CurrencyColumns();
  t.fileMessage = "Nie odczytano walut";
  t.emptyFirst = true;
  t.setFields = [](RowContext& row) {
    SetColumns(row);
    row.rs->SetField("symbol", TextToVariantOrNull(row.fields.Text(0)));
    WriteFieldBool(*row.rs, "active", !row.fields.Flag(2));
  };
  return t;
}

TableLayout NbpRatesLayout() {
  TableLayout t = Described("nbp.tsv", "NBP", "kursów walut wg NBP", 0);
  t.columns = NbpRateColumns();
  t.fileMessage = "Nie odczytano kursów walut wg NBP";
  t.setFields = [](RowContext& row) {
    row.rs->SetField("symbol", TextToVariantOrNull(row.fields.Stored(1)));
    SetFieldLong(*row.rs, "rate", static_cast<std::int32_t>(row.fields.ULong(2)));
    SetColumns(row);
  };
  return t;
}

std::vector<TableLayout> AccountSetLayouts() {
  std::vector<TableLayout> out;
  TableLayout sets = Described("kont_hdr.tsv", "KontHdr", "zestawów kont", 0);
  sets.fileMessage = "Nie odtworzono zestawów kont";
  sets.columns = AccountSetColumns();
  out.push_back(std::move(sets));
  TableLayout accounts = Described("kont_lin.tsv", "KontLin", "kont", 0);
  accounts.fileMessage = "Nie odtworzono kont";
  accounts.columns = AccountColumns();
  out.push_back(std::move(accounts));
  return out;
}

namespace {

// The lines of an archive file one by one; false after the counted line of
// a file failure.
bool ForEachArchiveLine(const std::string& path, const char* failure,
                        const std::function<bool(const std::string&, int)>& each) {
  TsvReader reader;
  if (!reader.Open(path)) {
    JobLogProblem("%s", failure);
    if (GetImportShowErrors()) ShowFileException(reader.error());
    return false;
  }
  std::string line;
  for (;;) {
    const LineStatus status = reader.Next(line);
    if (status == LineStatus::End) return true;
    if (status != LineStatus::Ok) {
      JobLogProblem("%s", failure);
      if (GetImportShowErrors()) ShowFileException(reader.error());
      return false;
    }
    if (!each(line, reader.lineNumber())) return true;
  }
}

}  // namespace

AccountSetWriter ReadAccountSet(const std::string& archiveRoot, std::int32_t setId) {
  const auto headers = FindArchiveFile(archiveRoot, "kont_hdr.tsv");
  if (!headers) return {};
  struct Account {
    std::string number, name, comment;
    int kind = 0, tax = 0;
  };
  std::optional<std::string> setName;
  // The set's own line; one whose key does not read may be it, so it is
  // reported and passed over, as is the set's line not read whole.
  const bool read = ForEachArchiveLine(*headers, "Nie odtworzono zestawów kont",
                                       [&](const std::string& line, int n) {
                                         TsvFields f(line, FieldCountOf(AccountSetColumns()));
                                         f.Tag(*headers, n);
                                         f.SetDeclared(&AccountSetColumns());
                                         try {
                                           if (f.Int(0) != setId) return true;
                                         } catch (const UnreadField& u) {
                                           ReportUnreadField(u, "ID");
                                           return true;
                                         }
                                         if (f.extra() > 0)
                                           ReportExtraFields(f);
                                         else
                                           setName = f.Text(1);
                                         return false;
                                       });
  if (!read || !setName) return {};
  std::vector<Account> accounts;
  if (const auto lines = FindArchiveFile(archiveRoot, "kont_lin.tsv")) {
    ForEachArchiveLine(*lines, "Nie odtworzono kont", [&](const std::string& line, int n) {
      TsvFields f(line, FieldCountOf(AccountColumns()));
      f.Tag(*lines, n);
      f.SetDeclared(&AccountColumns());
      try {
        const std::int32_t set = f.Int(0);
        if (set != setId) return set < setId;
        if (f.extra() > 0)
          ReportExtraFields(f);
        else
          accounts.push_back({f.Text(1), f.Text(3), f.Text(4), f.Short(2), f.Byte(5)});
      } catch (const UnreadField& u) {
        const FileColumn* c = f.DeclaredAt(u.column);
        ReportUnreadField(u, c ? c->field : "");
      }
      return true;
    });
  }
  return [name = *setName, accounts](dao::CdbDatabase& main) {
    std::int32_t newId = 0;
    dao::CdbRecordset hdr = main.OpenRecordset("KontHdr", dao::dbOpenTable);
    hdr.AddNew();
    hdr.SetField("nazwa", TextToVariantOrNull(name));
    hdr.Update();
    hdr.SetBookmark(hdr.GetLastModified());
    ReadFieldAsLong(hdr, "ID", &newId);
    hdr.Close();
    dao::CdbRecordset lin = main.OpenRecordset("KontLin", dao::dbOpenTable);
    for (const Account& a : accounts) {
      lin.AddNew();
      SetFieldLong(lin, "hdr_ID", newId);
      lin.SetField("numer", TextToVariantOrNull(a.number));
      SetFieldShort(lin, "rodzaj", a.kind);
      lin.SetField("nazwa", TextToVariantOrNull(a.name));
      lin.SetField("komentarz", TextToVariantOrNull(a.comment));
      SetFieldByte(lin, "TaxID", a.tax);
      lin.Update();
    }
    lin.Close();
    return newId;
  };
}

TableLayout AuthAmountsLayout() {
  TableLayout t = Described("auth.tsv", "auth", "kwot autoryzacyjnych", 0);
  t.columns = AuthIncomeColumns();
  t.fileMessage = "Nie odczytano kwot autoryzacyjnych";
  t.writeRow = [](RowContext& row) {
    const TsvFields& f = row.fields;
    // The income travels sealed; one this workstation cannot open is left
    // out with its counted line (an amount cannot be kept unread).
    const SealedValue income = f.Sealed(2, row.run.archiveSealed);
    if (income.unreadable) {
      JobLogProblem(kNoKeyText, ("kwoty autoryzacyjnej " + f.Text(0)).c_str());
      return;
    }
    CAmount amount;
    // The opened value is not quoted: it was sealed for a reason.
    if (const ReadAnswer read = ParseAmountText(income.plain, amount); !read)
      throw UnreadField{f.file(), f.line(), 2, "(wartość zaszyfrowana)", read.Reason()};
    dao::CdbRecordset& rs = *row.rs;
    rs.AddNew();
    SetDeclaredColumns(AuthIncomeColumns(), f, &rs, row.run);
    WriteFieldAmount(rs, "income", &amount);
    rs.Update();
  };
  return t;
}

TableLayout MileageRatesLayout() {
  TableLayout t = Described("b2.tsv", "B2", "stawek przebiegu", 0);
  t.fileMessage = "Nie odtworzono stawek przebiegu";
  t.columns = MileageRateColumns();
  return t;
}

TableLayout BanksLayout() {
  TableLayout t = Described("banki.tsv", "Banki", "banków", 0);
  t.columns = BankColumns();
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    BankRecord bank;
    const BankRecord::Field fields[] = {BankRecord::kCode,       BankRecord::kBic,
                                        BankRecord::kName,       BankRecord::kPostalCode,
                                        BankRecord::kTown,       BankRecord::kStreet,
                                        BankRecord::kHouseNo,    BankRecord::kPhone,
                                        BankRecord::kNotes};
    for (int i = 0; i < 9; ++i) bank.Set(fields[i], f.Text(i));
    const std::string country = f.Text(9);
    bank.Set(BankRecord::kCountry, country.empty() ? "PL" : country);
    WriteBankRecord(bank, *row.rs);
  };
  return t;
}

TableLayout EcbRatesLayout() {
  TableLayout t = Described("ecb.tsv", "ECB", "kursów walut wg ECB", 0);
  t.columns = EcbRateColumns();
  t.databaseMessage = "Nie odtworzono kursów walut wg ECB";
  t.fileMessage = "Nie odczytano kursów walut wg ECB";
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    SetColumns(row);
    row.rs->SetField("symbol", TextToVariantOrNull(f.Text(1)));
    // Mantissa and places as one number; no places written means six.
    const int places = f.Raw(3).empty() ? 6 : f.Int(3);
    SetFieldLong(*row.rs, "rate", static_cast<std::int32_t>(f.ULong(2) * 10u + static_cast<unsigned>(places)));
    // No published rate (an older archive) stays none.
    if (const std::int32_t eur = f.Int(4); eur != 0) SetFieldLong(*row.rs, "eur", eur);
  };
  return t;
}

void RestoreIncomeSources(RestoreContext& run) {
  // Without the sources their suspensions and incomes have nothing to
  // belong to.
  if (!FindArchiveFile(run.archiveFolder, "zrd.tsv")) return;
  TableLayout sources = Described("zrd.tsv", "Zrd", "źródeł przychodów", 0);
  sources.fileMessage = "Nie odtworzono źródeł przychodów";
  sources.columns = IncomeSourceColumns();
  sources.setFields = [](RowContext& row) {
    SetColumns(row);
    WriteFieldBool(*row.rs, "bFirma", !row.fields.Flag(6));
  };
  if (!RunTableStep(sources, run)) return;
  TableLayout suspensions =
      Described("suspensi.tsv", "suspensi", "okresów zawieszenia źródeł przychodów", 0);
  suspensions.columns = SuspensionColumns();
  suspensions.setFields = [](RowContext& row) {
    SetColumns(row);
    // A suspension without an end lasts to the end of the program's dates.
    PackedDate thru = row.fields.Date(2);
    if (thru == 0) thru = MakePackedDate(2200, 12, 31);
    const CDate to(thru);
    WriteFieldDate(*row.rs, "thru_date", &to);
  };
  if (!RunTableStep(suspensions, run)) return;
  TableLayout incomes = Described("zrd_stat.tsv", "ZrdStat", "przychodów źródeł", 0);
  incomes.fileMessage = "Nie odtworzono przychodów źródeł";
  incomes.columns = IncomeSourceYearColumns();
  RunTableStep(incomes, run);
}

TableLayout OwnerLinksLayout(const std::string& table, const std::string& key) {
  const std::string what = table == "WslXFrm" ? "z firmami" : "ze źródłami przychodów";
  TableLayout t = Described("", "", "", 0);
  t.columns = OwnerShareColumns();
  t.file = table + ".tsv";
  t.table = table;
  t.noun = "powiązań właścicieli " + what;
  t.setFields = [key](RowContext& row) {
    const TsvFields& f = row.fields;
    SetColumns(row);
    SetFieldLong(*row.rs, key, f.Int(0));
    // A month of a date; no date is the open end of the program's months.
    const auto month = [&f](int i, int openYear, int openMonth, const char* year, const char* mth,
                            RowContext& r) {
      int y = openYear, m = openMonth;
      if (const PackedDate d = f.Date(i); d != 0) {
        y = PackedYear(d);
        m = PackedMonth(d);
      }
      SetFieldShort(*r.rs, year, y);
      SetFieldByte(*r.rs, mth, m);
    };
    month(2, 1800, 1, "OD_ROK", "OD_MSC", row);
    month(3, 2050, 12, "DO_ROK", "DO_MSC", row);
  };
  // A source whose owners' shares add up to more than the whole in a month
  // keeps none of them: they would reach the taxes and the health
  // contributions so. The others stay.
  const bool firms = table == "WslXFrm";
  t.afterRows = [table, key, firms](RestoreContext& run) {
    for (const ShareSumFault& fault : FindShareSumFaults(*run.mainDb, 0, {})) {
      if (fault.isFirm != firms) continue;
      run.mainDb->Execute("DELETE FROM " + table + " WHERE " + key + " = ?", dao::dbFailOnError,
                          {dao::Variant(fault.sourceId)});
      JobLogProblem("%s Nie odtworzono tych udziałów.", fault.message.c_str());
    }
  };
  return t;
}

}  // namespace kdx
