#include "payroll/ui/employees/employeemdi.h"

#include <QToolBar>

#include "bank/ui/transfers/przelewdlg.h"
#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "edeclarations/ui/registerwindow.h"
#include "payroll/employees/eedelete.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/employees/benefits.h"
#include "payroll/ui/employees/eeinitdlg.h"
#include "payroll/ui/employees/eeparmsbro.h"
#include "payroll/ui/employees/eesheet.h"
#include "payroll/ui/employees/employmentsdlg.h"
#include "shell/app/programsettings.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

namespace {

MenuItemDef EeMenuItem(int id, const char* text) { return {id, QString::fromUtf8(text), {}}; }
MenuItemDef EeMenuSeparator() { return {0, {}, {}}; }

// The commands another subsystem carries out for the current employee.
bool IsRegisteredCommand(int id) {
  switch (id) {
    case eecmd::kBreaks:
    case eecmd::kContracts:
    case eecmd::kIncomeCard:
    case eecmd::kRmuaYearly:
    case eecmd::kContractBills:
    case eecmd::kWorkCertificate:
    case eecmd::kEarningsCertificate:
    case eecmd::kQuestionnaire:
    case eecmd::kContractorStatement:
    case eecmd::kAnyTemplate:
    case eecmd::kZuaExport:
      return true;
    default:
      return false;
  }
}

bool HasOpener(EmployeeForm form) { return static_cast<bool>(GetEmployeeFormOpener(form)); }

// The birth year a valid PESEL encodes by its month digits.
int BirthYearOfPesel(const std::string& pesel) {
  const int yy = (pesel[0] - '0') * 10 + (pesel[1] - '0');
  const int mm = (pesel[2] - '0') * 10 + (pesel[3] - '0');
  return mm <= 12 ? 1900 + yy : 2000 + yy;
}

}  // namespace

void RegisterEmployeeMenu() {
  using namespace eecmd;
  if (HasMenuResource(kMenu)) return;
  std::vector<MenuItemDef> table = {EeMenuItem(kNew, "&Dopisz..."),     EeMenuItem(kEdit, "&Edycja..."),
                                    EeMenuItem(kDelete, "&Usuń"),       EeMenuSeparator(),
                                    EeMenuItem(kFilter, "&Filtr..."),   EeMenuSeparator(),
                                    EeMenuItem(kFind, "&Szukaj..."),    EeMenuItem(kFindNext, "Szukaj dalej")};
  // Colour markings may be switched off in the options.
  if (!GetColorMarkingsOff()) {
    table.push_back(EeMenuSeparator());
    table.push_back({0,
                     QStringLiteral("Oznaczenia &barwne"),
                     {EeMenuItem(kSetMarking, "&Ustaw bieżące"), EeMenuItem(kEditMarkingSet, "&Edytuj zestaw"),
                      EeMenuItem(kClearMarkings, "&Wyczyść wszystkie")}});
  }
  table.push_back(EeMenuSeparator());
  table.push_back(EeMenuItem(kClose, "&Zamknij tabelę"));
  std::vector<MenuItemDef> operations = {
      EeMenuItem(kContracts, "&Umowy o dzieło i zlecenia..."),
      EeMenuItem(kBreaks, "&Przerwy i świadczenia..."),
      EeMenuItem(kBenefits, "Wypłaty ZUS..."),
      EeMenuItem(kParameters, "Parametry..."),
      EeMenuItem(kEmployments, "Umowy o p&racę..."),
      EeMenuItem(kOpeningData, "Dane początkowe do wyliczenia zasiłku..."),
      EeMenuItem(kNotes, "Ad&notacje..."),
      EeMenuItem(kZuaExport, "Eksportuj ZUS ZUA..."),
      EeMenuItem(kDeclarations, "Rejestr deklaracji"),
      EeMenuSeparator(),
      EeMenuItem(kTransfer, "Przele&w..."),
  };
  std::vector<MenuItemDef> reports = {
      EeMenuItem(kContractBills, "Zestawienie rachunków do umów"), EeMenuItem(kIncomeCard, "&Karta przychodów"),
      EeMenuItem(kRmuaYearly, "ZUS &RMUA roczny..."),              EeMenuItem(kPit11, "&PIT-11..."),
      EeMenuItem(kPit40, "PIT-40..."),                             EeMenuItem(kIft1, "IFT-1/IFT-1R..."),
  };
  std::vector<MenuItemDef> documents = {
      EeMenuItem(kWorkCertificate, "Świadectwo pracy"),          EeMenuItem(kEarningsCertificate, "Zaświadczenie o zarobkach"),
      EeMenuItem(kQuestionnaire, "Kwestionariusz osobowy"),      EeMenuItem(kContractorStatement, "Oświadczenie zleceniobiorcy"),
      EeMenuItem(kAnyTemplate, "Dowolny szablon..."),
  };
  RegisterMenuResource(kMenu, {{0, QStringLiteral("&Tabela"), table},
                               {0, QStringLiteral("&Operacje"), operations},
                               {0, QStringLiteral("&Zestawienia"), reports},
                               {0, QStringLiteral("Dokumenty szablonowe"), documents}});
}

CEmployeeMDI::CEmployeeMDI(std::int32_t firmId, const std::string& firmName, const std::string& firmAlias)
    : firmId_(firmId), browser_(new EeBro(firmId, firmName, firmAlias)) {
  using namespace eecmd;
  RegisterEmployeeMenu();
  BuildMenus(kMenu, {{QStringLiteral("Ctrl+D"), kNew},
                     {QStringLiteral("Ins"), kNew},
                     {QStringLiteral("Ctrl+Return"), kEdit},
                     {QStringLiteral("Del"), kDelete},
                     {QStringLiteral("F3"), kFilter},
                     {QStringLiteral("Ctrl+F"), kFind},
                     {QStringLiteral("Shift+F4"), kFindNext},
                     {QStringLiteral("Ctrl+F4"), kClose},
                     {QStringLiteral("F11"), kPit11}});
  SetBrowser(browser_);
  setWindowIcon(ThemeIcon(QStringLiteral("system-users")));
  browser_->onCaptionChanged = [this] { SetCaptions(); };
  browser_->onEditCurrent = [this] {
    if (IsCommandEnabled(eecmd::kEdit)) OnCommand(eecmd::kEdit);
  };
}

bool CEmployeeMDI::Create() {
  if (!CreateList("Pracownicy", "Pracownicy3", eecmd::kMenu)) return false;
  SetCaptions();
  browser_->Show();
  browser_->setFocus();
  return true;
}

std::string CEmployeeMDI::GetInstanceKey() const { return EmployeesWindowKey(firmId_); }

void CEmployeeMDI::SetCaptions() { SetCaption(browser_->GetCaption(), browser_->GetShortTitle()); }

bool CEmployeeMDI::HasRows() const { return browser_->Rows().ShownCount() > 0; }

bool CEmployeeMDI::IsCommandEnabled(int id) const {
  using namespace eecmd;
  const bool rows = HasRows();
  if (IsRegisteredCommand(id)) return rows && HasEmployeeCommandHandler(id);
  switch (id) {
    case kNew:
    case kClose:
    case kTransfer:
      return true;
    case kEditMarkingSet:
      return browser_->IsCommandEnabled(ID_MARKING_EDIT_SET);
    case kFilter:
      return rows || browser_->Rows().Filter().on;
    case kEdit:
    case kDelete:
    case kFind:
    case kFindNext:
    case kSetMarking:
    case kClearMarkings:
    case kNotes:
    case kEmployments:
    case kParameters:
    case kBenefits:
    case kOpeningData:
    case kDeclarations:
      return rows;
    case kPit11:
      return rows && HasOpener(EmployeeForm::kPit11);
    case kPit40:
      return rows && HasOpener(EmployeeForm::kPit40);
    case kIft1: {
      const EeListRow* row = browser_->GetCurrentRow();
      return row && !row->polishAddress &&
             (HasOpener(EmployeeForm::kIft1Form14) || HasOpener(EmployeeForm::kIft1Form17));
    }
    default:
      return ListFrame::IsCommandEnabled(id);
  }
}

int CEmployeeMDI::GetCommandCheck(int id) const {
  if (id == eecmd::kFilter) return browser_->Rows().Filter().on ? 1 : 0;
  if (id == eecmd::kNotes) return browser_->HasNotes() ? 1 : 0;
  return -1;
}

void CEmployeeMDI::OnCommand(int id) {
  using namespace eecmd;
  if (!IsCommandEnabled(id)) return;
  const EeListRow* row = browser_->GetCurrentRow();
  if (IsRegisteredCommand(id)) {
    if (id == kBreaks)
      OpenBreaks();
    else
      RunEmployeeCommand(id, ArgsOfCurrent());
    UpdateMenus();
    return;
  }
  switch (id) {
    case kFilter:
      browser_->ToggleFilter();
      break;
    case kSetMarking:
      browser_->ChooseRowMarking();
      break;
    case kClearMarkings:
      browser_->ClearAllMarkings();
      break;
    case kEditMarkingSet:
      browser_->EditMarkingSet();
      break;
    case kNotes:
      EditNotes();
      break;
    case kEmployments:
      ShowEmployments(firmId_, row->id, row->firstName, row->surname);
      break;
    case kParameters:
      OpenParameters();
      break;
    case kBenefits:
      OpenBenefits();
      break;
    case kOpeningData:
      ShowEmployeeOpeningData(firmId_, row->id, row->firstName, row->surname);
      break;
    case kPit11:
    case kPit40:
    case kIft1:
      OpenForm(id);
      break;
    case kTransfer:
      if (row) ShowPayoutTransfer(firmId_, row->id, CAmount(), nullptr);
      break;
    case kDeclarations:
      OpenDeclarations();
      break;
    default:
      ListFrame::OnCommand(id);
      break;
  }
  UpdateMenus();
}

void CEmployeeMDI::OnMDIActivate(bool active, CChildFrame* other) {
  ListFrame::OnMDIActivate(active, other);
  if (!active) return;
  if (!other || other->GetWindowKind() != kEmployees) {
    InsertKindToolButtons(GetMainToolBar(),
                          {eecmd::kNotes, eecmd::kContracts, eecmd::kBreaks, eecmd::kPit11, eecmd::kDeclarations, 0},
                          [](int id) {
                            switch (id) {
                              case eecmd::kNotes:
                                return QStringLiteral("Adnotacje");
                              case eecmd::kContracts:
                                return QStringLiteral("Umowy o dzieło i zlecenia");
                              case eecmd::kBreaks:
                                return QStringLiteral("Przerwy i świadczenia");
                              case eecmd::kPit11:
                                return QStringLiteral("PIT-11");
                              default:
                                return QStringLiteral("Rejestr deklaracji");
                            }
                          });
  }
  browser_->setFocus();
}

EmployeeCommandArgs CEmployeeMDI::ArgsOfCurrent() const {
  EmployeeCommandArgs args;
  args.parent = const_cast<CEmployeeMDI*>(this);
  args.firmId = firmId_;
  args.firmName = browser_->FirmName();
  args.firmAlias = browser_->FirmAlias();
  args.year = GetWorkYear();
  if (const EeListRow* row = browser_->GetCurrentRow()) {
    args.employeeId = row->id;
    args.surname = row->surname;
    args.firstName = row->firstName;
    args.pesel = row->pesel;
  }
  return args;
}

void CEmployeeMDI::AddRecord() {
  EeRowSet& rows = browser_->Rows();
  if (rows.Rows().size() >= 65535) return;
  if (rows.Filter().on) {
    MsgBoxId(65307, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CEmployeeSheet sheet(this);
  EeRec stored;
  std::int32_t newId = 0;
  dao::CdbRecordset& table = browser_->Table();
  sheet.onSave = [&](const EeRec& r) {
    try {
      table.AddNew();
      r.Write(table);
      table.Update();
      table.SetBookmark(table.GetLastModified());
      ReadFieldAsLong(table, "id", &newId);
    } catch (const dao::CdbException& e) {
      try {
        table.CancelUpdate();
      } catch (const dao::CdbException&) {
        // Nothing was begun.
      }
      ShowDaoError(e);
      return false;
    }
    stored = r;
    return true;
  };
  if (sheet.DoModal() != IDOK) return;
  EeListRow row = EeListRow::FromRecord(stored, newId);
  row.marking = 0;
  rows.Insert(row);
  browser_->Show();
}

namespace {

// The lists and the DRA take the title from the parameters in force in their
// month: say on the sheet when the working month's has none.
std::string TitleCodeNote(std::int32_t firmId, std::int32_t employeeId) {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  EeParmsRec parms;
  if (parms.LoadAt(firmId, employeeId, CMonth(year, month)) < 0) return {};
  if (IsFourDigitCode(parms.tytul_ub)) return {};
  return "Brak kodu tytułu ubezpieczenia w parametrach pracownika za " + FormatMonthYear(year, month) +
         " (Parametry pracownika, strona \"Ogólne\").";
}

}  // namespace

void CEmployeeMDI::EditRecord() {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return;
  const std::int32_t id = row->id;
  EeRec record;
  if (!record.Load(firmId_, id)) return;
  CEmployeeSheet sheet(this);
  sheet.SetData(record);
  sheet.SetIdText(QString::number(id));
  sheet.SetParmsNote(Q(TitleCodeNote(firmId_, id)));
  dao::CdbRecordset& table = browser_->Table();
  sheet.onSave = [&](const EeRec& r) {
    try {
      if (!browser_->SeekEmployee(id)) return false;
      table.Edit();
      r.Write(table);
      table.Update();
    } catch (const dao::CdbException& e) {
      try {
        table.CancelUpdate();
      } catch (const dao::CdbException&) {
        // Nothing was begun.
      }
      ShowDaoError(e);
      return false;
    }
    return true;
  };
  if (sheet.DoModal() != IDOK) return;
  sheet.GetData(record);
  EeRowSet& rows = browser_->Rows();
  if (!rows.ReplaceCurrent(EeListRow::FromRecord(record, id))) {
    MsgBoxId(65308);
    EeFilter off = rows.Filter();
    off.on = false;
    browser_->SetFilter(off);
    rows.SelectId(id);
  }
  browser_->Show();
}

void CEmployeeMDI::DeleteRecord() {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return;
  const std::int32_t id = row->id;
  try {
    const std::string refusal = EmployeeDeletionRefusal(browser_->Database(), id);
    if (!refusal.empty()) {
      MsgBox(refusal);
      return;
    }
    if (MsgBox("Czy usunąć dane pracownika " + row->firstName + " " + row->surname +
                   ",\njego historię zatrudnienia, przerw, świadczeń, itp.?",
               MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
      return;
    std::string refused;
    if (DeleteEmployee(browser_->Database(), id, &refused) == 0) {
      MsgBox(refused);
      return;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  browser_->Rows().RemoveCurrent();
  browser_->Show();
}

void CEmployeeMDI::EditNotes() {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return;
  const std::int32_t id = row->id;
  dao::CdbRecordset& table = browser_->Table();
  std::string notes;
  try {
    if (!browser_->SeekEmployee(id)) return;
    ReadFieldString(table, "notes", &notes);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  CNoteDlg dlg(Q(row->firstName + " " + row->surname), this);
  dlg.text = Q(notes);
  if (dlg.DoModal() != IDOK) return;
  try {
    if (!browser_->SeekEmployee(id)) return;
    table.Edit();
    SetFieldString(table, "notes", S(dlg.text));
    table.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  browser_->Show();
}

bool CEmployeeMDI::ReadBirthDate(PackedDate& date) {
  date = 0;
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return false;
  try {
    if (!browser_->SeekEmployee(row->id)) return false;
    date = ReadPackedDate(browser_->Table(), "data_urodz");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void CEmployeeMDI::OpenParameters() {
  const EeListRow* row = browser_->GetCurrentRow();
  PackedDate birth = 0;
  if (!row || !ReadBirthDate(birth)) return;
  CEmployeeParmsBro bro(firmId_, row->id, birth, this);
  if (!bro.LoadEmployments()) return;
  bro.caption = Q(row->firstName + " " + row->surname + ": parametry");
  bro.DoModal();
}

void CEmployeeMDI::OpenBreaks() {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return;
  int year = 0;
  if (IsValidPesel(row->pesel)) {
    year = BirthYearOfPesel(row->pesel);
  } else {
    PackedDate birth = 0;
    if (ReadBirthDate(birth)) year = PackedYear(birth);
  }
  if (year == 0 && MsgBoxId(65310, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) return;
  EmployeeCommandArgs args = ArgsOfCurrent();
  args.birthYear = year;
  RunEmployeeCommand(eecmd::kBreaks, args);
}

void CEmployeeMDI::OpenBenefits() {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return;
  const int year = GetWorkYear();
  if (ActivateFrame(FindChildFrame(-1, BenefitsWindowKey(firmId_, row->id, year)))) return;
  auto* window = new CBenefitMDI(firmId_, row->id, year);
  const std::string caption = "Wypłaty ZUS " + row->firstName + " " + row->surname;
  const std::string tab = (CurrentTabCaptionOptions().kindWord ? "Wypłaty ZUS " : "") + row->surname;
  if (!window->Create(caption, tab)) delete window;
}

void CEmployeeMDI::OpenDeclarations() {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row || !RightAllowed(2, 9, firmId_)) return;
  FetchMissingUpos(row->surname + " " + row->firstName, row->surname, 0, firmId_, row->id);
}

void CEmployeeMDI::OpenForm(int id) {
  const EeListRow* row = browser_->GetCurrentRow();
  if (!row) return;
  const int year = GetWorkYear();
  EmployeeForm form = EmployeeForm::kPit11;
  if (id == eecmd::kPit11) {
    if (CheckYearSupported(2009, year)) return;
  } else if (id == eecmd::kPit40) {
    if (year >= 2017) {
      MsgBox("Od roku 2017 nie ma obliczenia podatku PIT-40, bo skreślono dotyczący tego obliczenia art. 37 "
             "ustawy o podatku dochodowym",
             MB_OK | MB_ICONINFORMATION);
      return;
    }
    form = EmployeeForm::kPit40;
  } else {
    if (year <= 2017) {
      MsgBox("Informacji IFT-1/IFT-1R nie można sporządzić za rok wcześniejszy niż 2018", MB_OK | MB_ICONSTOP);
      return;
    }
    form = year <= 2023 ? EmployeeForm::kIft1Form14 : EmployeeForm::kIft1Form17;
  }
  if (const EmployeeFormOpener& open = GetEmployeeFormOpener(form))
    open(firmId_, row->id, row->pesel, row->firstName, row->surname, year);
}

CEmployeeMDI* OpenEmployeeWindow(std::int32_t firmId, const std::string& firmName, const std::string& firmAlias) {
  if (auto* open = dynamic_cast<CEmployeeMDI*>(FindChildFrame(CChildFrame::kEmployees, EmployeesWindowKey(firmId)))) {
    ActivateFrame(open);
    return open;
  }
  auto* window = new CEmployeeMDI(firmId, firmName, firmAlias);
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}
