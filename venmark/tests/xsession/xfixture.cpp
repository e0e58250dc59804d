// The stand of the tests that drive the real program on an X display: a new
// database with one firm in the default folder of the environment's data
// home, and the documents of that firm read back through the register's own
// reading afterwards.
//
//   kalder_venmark_xfixture prepare YEAR MONTH      the database, the firm (a tax book
//                                           with monthly VAT), the user's
//                                           working month; prints the firm ID
//   kalder_venmark_xfixture documents FIRM          one line per document of the firm:
//                                           day|month|year|number|net|vat|gross
//   kalder_venmark_xfixture forget                  the machine's database folder
//                                           emptied (the next start runs the
//                                           install wizard); prints the folder
//   kalder_venmark_xfixture where                   the machine's database folder and
//                                           whether it holds a database
//   kalder_venmark_xfixture older                   a database folder of the generation
//                                           before the current one (with an
//                                           archive of today) in the default
//                                           folder, the machine knowing none;
//                                           prints it
//   kalder_venmark_xfixture generation              the generation of the machine's
//                                           database folder and the current one
//   kalder_venmark_xfixture bills FIRM              one line per bill of the firm:
//                                           day|month|year of the bill|amount
//   kalder_venmark_xfixture owners                  one line per owner:
//                                           surname|PESEL|day|month|year of birth
//   kalder_venmark_xfixture employee FIRM SURNAME FIRST PESEL
//                                           an employee of the firm; prints
//                                           the employee's ID
//   kalder_venmark_xfixture payments FIRM           one line per payment of the firm's
//                                           documents: number|day|month|year|
//                                           amount|form
//   kalder_venmark_xfixture addresses               one line per firm and owner:
//                                           firm|short name|voivodeship,
//                                           owner|surname|voivodeship
//   kalder_venmark_xfixture shares                  one line per share of an owner:
//                                           surname|firm ID|from month|year|
//                                           to month|year|share
//   kalder_venmark_xfixture grab WINDOW FILE     the window's picture as the X
//                                           server shows it, a PPM file
//   kalder_venmark_xfixture texts FIRM              one line per document of the firm:
//                                           number|description
//   kalder_venmark_xfixture vatdates FIRM           one line per document of the firm:
//                                           number|day|month|year of its VAT date
//   kalder_venmark_xfixture titles                  one line per owner:
//                                           surname|insurance title code
//   kalder_venmark_xfixture clipboard               the text of the X clipboard
//   kalder_venmark_xfixture bonus FIRM EMPLOYEE YEAR MONTH PAY BONUS
//                                           the employee employed from 1 January
//                                           of the year at the monthly pay, his
//                                           first bonus from January, and the
//                                           firm's payroll list of the month
//
// XDG_CONFIG_HOME and XDG_DATA_HOME name the temporary folders of the run;
// KALDER_PROGRAM_DIR the folder of the program, whose shipped database is
// copied.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <string>

#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbsetupstate.h"
#include "database/folder/supervisor.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/setup/dbsetup.h"
#include "database/testing/olderfolder.h"
#include "database/testing/testdatabases.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "exchange/restore/restoreinstall.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/periods.h"
#include "payroll/contracts/contract.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/employment.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/records/eerec.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"
#include "vatregisters/oss/ossregister.h"

namespace {

namespace dao = platform::dao;

int Prepare(int year, int month) {
  const std::string folder = platform::win::DefaultDatabaseDir();
  platform::win::CreateDirectories(folder);
  if (!OpenNewDatabaseFolder(folder)) {
    std::cerr << "the database was not made in " << folder << "\n";
    return 1;
  }
  SetMachineIniString("main", "database", folder.c_str());
  FirmRecord firm;
  firm.SetShortName("Sklep Alfa");
  firm.fullName = "Sklep Alfa sp. z o.o.";
  firm.SetNip("7740001454");
  firm.SetNumberFormat("/");
  if (!firm.Save()) {
    std::cerr << "the firm was not saved\n";
    return 1;
  }
  const PitPeriodEntry book{0, 1};
  WritePitPeriods(firm.id, &book, 1);
  const VatPeriodEntry vat{static_cast<std::uint16_t>(year * 12), vatkind::kMonthly, 1};
  WriteVatPeriods(firm.id, &vat, 1);
  MakeFirmDatabase(firm.id);
  // The working month of user 0, as the month list of the main window keeps it.
  SetCurrentUserId(0);
  SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
  const std::string workMonth = std::to_string(month) + "/" + std::to_string(year);
  SetUserIniString("Default Month", "2010+", workMonth.c_str());
  CloseDatabasePool();
  CloseMainDatabase();
  std::cout << firm.id << "\n";
  return 0;
}

// Each document of the firm in the register's order; false when one is not
// read.
bool ForEachDocument(std::int32_t firmId, const std::function<void(const DocRecord&)>& each) {
  SetDatabaseFolder(GetMachineIniString("main", "database", ""));
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firmId));
  dao::CdbRecordset ledger =
      db.OpenRecordset("SELECT * FROM Ledger ORDER BY DocDate, ID", dao::dbOpenSnapshot);
  for (; !ledger.GetEOF(); ledger.MoveNext()) {
    DocRecord doc;
    if (!doc.ReadLedgerRow(ledger, true)) {
      std::cerr << "a document was not read\n";
      return false;
    }
    each(doc);
  }
  return true;
}

int Documents(std::int32_t firmId) {
  return ForEachDocument(firmId, [](const DocRecord& doc) {
    const auto amount = [](CAmount a) { return a.FormatEx(false, 2, true, false, false); };
    std::cout << PackedDay(doc.DocDate) << "|" << PackedMonth(doc.DocDate) << "|"
              << PackedYear(doc.DocDate) << "|" << doc.GetNumber() << "|"
              << amount(doc.NetTotal()) << "|" << amount(doc.VatTotal()) << "|"
              << amount(doc.GrossTotal()) << "\n";
  }) ? 0 : 1;
}

int Texts(std::int32_t firmId) {
  return ForEachDocument(firmId, [](const DocRecord& doc) {
    std::cout << doc.GetNumber() << "|" << doc.description << "\n";
  }) ? 0 : 1;
}

int VatDates(std::int32_t firmId) {
  return ForEachDocument(firmId, [](const DocRecord& doc) {
    std::cout << doc.GetNumber() << "|" << PackedDay(doc.DataVAT) << "|" << PackedMonth(doc.DataVAT) << "|"
              << PackedYear(doc.DataVAT) << "\n";
  }) ? 0 : 1;
}

// The firm's OSS entries by date: day, month, year, state of consumption,
// currency, VAT and net as stored.
int OssEntries(std::int32_t firmId) {
  SetDatabaseFolder(GetMachineIniString("main", "database", ""));
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firmId));
  dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM oss ORDER BY dt", dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    oss::OssEntry e;
    oss::ReadOssRow(rs, e);
    std::cout << e.dt.day() << "|" << e.dt.month() << "|" << e.dt.year() << "|" << e.trg << "|"
              << e.currency << "|" << e.vat.FormatEx(false, 2, true, false, false) << "|"
              << e.net.FormatEx(false, 2, true, false, false) << "\n";
  }
  return 0;
}

// The firm's breaks and benefits by start: from, thru, code, rate and whom
// the care is for, as stored.
int Leaves(std::int32_t firmId) {
  SetDatabaseFolder(GetMachineIniString("main", "database", ""));
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firmId));
  dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM leave ORDER BY from_date", dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    LeaveRec r;
    r.Read(rs);
    std::cout << PackedDay(r.from) << "." << PackedMonth(r.from) << "|" << PackedDay(r.thru) << "."
              << PackedMonth(r.thru) << "|" << r.typ << "|" << r.pay_rate.GetValue() << "|"
              << int{r.opieka} << "\n";
  }
  return 0;
}

int Bonus(std::int32_t firmId, std::int32_t employeeId, int year, int month, const char* pay,
          const char* bonus) {
  const std::string folder = GetMachineIniString("main", "database", "");
  SetDatabaseFolder(folder);
  // The payroll parameters of the years, as the sample carries them.
  kdx::RefreshParmsFromDemo(folder);
  SetMainDatabase(GetDbEngine().OpenDatabase(folder + "/MAIN.MDB"));
  EmploymentRec e;
  e.SetDefaults();
  e.from_date = MakePackedDate(year, 1, 1);
  CAmount amount;
  if (!e.wynagr.Parse(pay) || !amount.Parse(bonus)) return 2;
  if (!SaveEmployments(firmId, employeeId, {e})) return 1;
  EeParmsRec ep;
  ep.Clear();
  ep.bonus[0].amount = amount;
  if (!ep.SaveForMonth(firmId, employeeId, CMonth(year, 1))) return 1;
  PayrollListSetup list;
  list.firmId = firmId;
  const int index = year * 12 + month - 1;
  list.months = {index, index, index + 1, LastDayOfMonthIndex(index)};
  return CreatePayrollList(list, nullptr) == PayrollListResult::kDone ? 0 : 1;
}

int Payments(std::int32_t firmId) {
  SetDatabaseFolder(GetMachineIniString("main", "database", ""));
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firmId));
  dao::CdbRecordset ledger =
      db.OpenRecordset("SELECT * FROM Ledger ORDER BY DocDate, ID", dao::dbOpenSnapshot);
  dao::CdbRecordset docPay = db.OpenRecordset("doc_pay", dao::dbOpenTable);
  docPay.SetIndex(docindex::kDocPay);
  for (; !ledger.GetEOF(); ledger.MoveNext()) {
    DocRecord doc;
    if (!doc.ReadLedgerRow(ledger, true)) {
      std::cerr << "a document was not read\n";
      return 1;
    }
    std::vector<DocPayment> payments;
    ReadDocPayments(docPay, doc.ID, payments);
    for (const DocPayment& p : payments)
      std::cout << doc.GetNumber() << "|" << PackedDay(p.date) << "|" << PackedMonth(p.date) << "|"
                << PackedYear(p.date) << "|" << p.amount.FormatEx(false, 2, true, false, false)
                << "|" << DocPayment::GetMethodName(p.method) << "\n";
  }
  return 0;
}

int Older() {
  const std::string folder = platform::win::DefaultDatabaseDir();
  MakeFolderAtGeneration(folder, kCurrentGeneration - 1, 1, 1);
  // The installation's administrator values, logins off, as the wizard
  // gave the folder when it was made: without them the upgraded start asks
  // for a login.
  SupervisorValues supervisor;
  if (!ReadInitialSupervisorValues(supervisor) || !WriteSupervisorValues(folder, supervisor)) {
    std::cerr << "no supervisor values\n";
    return 1;
  }
  std::cout << folder << "\n";
  return 0;
}

int Generation() {
  std::cout << ReadDbGeneration(GetMachineIniString("main", "database", "")) << "|"
            << kCurrentGeneration << "\n";
  return 0;
}

int Employee(std::int32_t firmId, const std::string& surname, const std::string& firstName,
             const std::string& pesel, const std::string& country = "PL") {
  SetDatabaseFolder(GetMachineIniString("main", "database", ""));
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firmId));
  EeRec r;
  r.nazwisko = surname;
  r.imie1 = firstName;
  r.PESEL = pesel;
  r.kod_kraju = country;
  dao::CdbRecordset rs = db.OpenRecordset("ee", dao::dbOpenTable);
  rs.AddNew();
  r.Write(rs);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "id", &id);
  std::cout << id << "\n";
  return 0;
}

// Each of the firm's bills, by date.
void ForEachBill(std::int32_t firmId, const std::function<void(const ContractRec&)>& each) {
  SetDatabaseFolder(GetMachineIniString("main", "database", ""));
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firmId));
  dao::CdbRecordset rs =
      db.OpenRecordset("SELECT * FROM contract ORDER BY bill_date", dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    ContractRec r;
    r.Read(rs);
    each(r);
  }
}

// The firm's bills by date with their certificate of residence, the
// treaty's rate and the tax due.
int TreatyBills(std::int32_t firmId) {
  ForEachBill(firmId, [](const ContractRec& r) {
    std::cout << r.bill_amt.FormatEx(false, 2, true, false, false) << "|"
              << (r.HasResidenceCertificate() ? "certyfikat" : "bez") << "|" << r.rt_umowa.GetValue()
              << "|" << r.tax_due.FormatEx(false, 2, true, false, false) << "\n";
  });
  return 0;
}

int Bills(std::int32_t firmId) {
  ForEachBill(firmId, [](const ContractRec& r) {
    std::cout << PackedDay(r.bill_date) << "|" << PackedMonth(r.bill_date) << "|"
              << PackedYear(r.bill_date) << "|" << r.bill_amt.FormatEx(false, 2, true, false, false)
              << "\n";
  });
  return 0;
}

// Each owner of the machine's database, by ID; false when one is not read.
bool ForEachOwner(const std::function<void(std::int32_t, const OwnerRecord&)>& each) {
  const std::string folder = GetMachineIniString("main", "database", "");
  SetDatabaseFolder(folder);
  SetMainDatabase(GetDbEngine().OpenDatabase(folder + "/MAIN.MDB"));
  dao::CdbRecordset rs =
      GetMainDatabase()->OpenRecordset("SELECT ID FROM Wsl ORDER BY ID", dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "ID", &id);
    OwnerRecord owner;
    if (!owner.Load(id)) {
      std::cerr << "owner " << id << " was not read\n";
      return false;
    }
    each(id, owner);
  }
  return true;
}

int Owners() {
  return ForEachOwner([](std::int32_t, const OwnerRecord& owner) {
    const PackedDate birth = owner.BirthDate();
    std::cout << owner.Surname() << "|" << owner.Pesel() << "|" << PackedDay(birth) << "|"
              << PackedMonth(birth) << "|" << PackedYear(birth) << "\n";
  })
             ? 0
             : 1;
}

int Addresses() {
  const std::string folder = GetMachineIniString("main", "database", "");
  SetDatabaseFolder(folder);
  SetMainDatabase(GetDbEngine().OpenDatabase(folder + "/MAIN.MDB"));
  dao::CdbRecordset rs =
      GetMainDatabase()->OpenRecordset("SELECT ID FROM Firma ORDER BY ID", dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "ID", &id);
    FirmRecord firm;
    if (!firm.Load(id)) {
      std::cerr << "firm " << id << " was not read\n";
      return 1;
    }
    std::cout << "firm|" << firm.ShortName() << "|" << firm.Voivodeship() << "\n";
  }
  return ForEachOwner([](std::int32_t, const OwnerRecord& owner) {
    std::cout << "owner|" << owner.Surname() << "|" << owner.Voivodeship() << "\n";
  })
             ? 0
             : 1;
}

int Shares() {
  bool read = true;
  const bool all = ForEachOwner([&](std::int32_t id, const OwnerRecord& owner) {
    std::vector<OwnerShareRow> rows;
    read = LoadOwnerShares(id, rows) && read;
    for (const OwnerShareRow& r : rows)
      std::cout << owner.Surname() << "|" << r.sourceId << "|" << r.fromMonth << "|" << r.fromYear
                << "|" << r.toMonth << "|" << r.toYear << "|" << r.share.Format() << "\n";
  });
  return all && read ? 0 : 1;
}

int Titles() {
  return ForEachOwner([](std::int32_t, const OwnerRecord& owner) {
    std::cout << owner.Surname() << "|" << owner.InsuranceTitle() << "\n";
  })
             ? 0
             : 1;
}

int Clipboard(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::cout << QGuiApplication::clipboard()->text().toStdString() << "\n";
  return 0;
}

int Forget() {
  const std::string folder = platform::win::DefaultDatabaseDir();
  if (!SetMachineIniString("main", "database", "")) return 1;
  std::cout << folder << "\n";
  return 0;
}

int Where() {
  const std::string folder = GetMachineIniString("main", "database", "");
  std::cout << folder << "|" << (!folder.empty() && DatabaseIniExists(folder) ? "database" : "none")
            << "\n";
  return 0;
}

int Grab(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  const QImage picture = screen->grabWindow(std::stoull(argv[2])).toImage();
  return !picture.isNull() && picture.convertToFormat(QImage::Format_RGB888).save(argv[3], "PPM")
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A word of the program's code is the stand's failure: told in full.
  SetMsgBoxHandler([](const MsgBoxRequest& r) {
    std::cerr << r.text << "\n";
    return IDCANCEL;
  });
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "prepare" && argc == 4) return Prepare(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "documents" && argc == 3) return Documents(std::atoi(argv[2]));
    if (command == "older" && argc == 2) return Older();
    if (command == "generation" && argc == 2) return Generation();
    if (command == "employee" && argc == 6)
      return Employee(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
    if (command == "employee" && argc == 7)
      return Employee(std::atoi(argv[2]), argv[3], argv[4], argv[5], argv[6]);
    if (command == "treatybills" && argc == 3) return TreatyBills(std::atoi(argv[2]));
    if (command == "bills" && argc == 3) return Bills(std::atoi(argv[2]));
    if (command == "owners" && argc == 2) return Owners();
    if (command == "forget" && argc == 2) return Forget();
    if (command == "where" && argc == 2) return Where();
    if (command == "payments" && argc == 3) return Payments(std::atoi(argv[2]));
    if (command == "addresses" && argc == 2) return Addresses();
    if (command == "shares" && argc == 2) return Shares();
    if (command == "grab" && argc == 4) return Grab(argc, argv);
    if (command == "texts" && argc == 3) return Texts(std::atoi(argv[2]));
    if (command == "vatdates" && argc == 3) return VatDates(std::atoi(argv[2]));
    if (command == "oss" && argc == 3) return OssEntries(std::atoi(argv[2]));
    if (command == "leaves" && argc == 3) return Leaves(std::atoi(argv[2]));
    if (command == "titles" && argc == 2) return Titles();
    if (command == "clipboard" && argc == 2) return Clipboard(argc, argv);
    if (command == "bonus" && argc == 8)
      return Bonus(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6],
                   argv[7]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::cerr << "usage: kalder_venmark_xfixture prepare YEAR MONTH | documents FIRM | older | "
               "generation | "
               "employee FIRM SURNAME FIRST PESEL | bills FIRM | owners | "
               "forget | where | payments FIRM | addresses | shares | grab WINDOW FILE | texts FIRM | "
               "vatdates FIRM | titles | clipboard | bonus FIRM EMPLOYEE YEAR MONTH PAY BONUS\n";
  return 2;
}
