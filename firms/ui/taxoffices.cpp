/*
 * Shows, edits and looks up the tax offices of table US. The browser reads each row into its
 * office member, which the columns, the list window and the lookup dialog all take their data
 * from. Edits are made on a copy in TaxOfficeDlg and stored only after OK, and the list is then
 * read anew. The lookup finds an office by code or part of its name, then moves the list by that
 * office's name, because the list is sought through its name index.
 */
#include "firms/ui/taxoffices.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/maskedit.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"
#include "firms/dictstore.h"
#include "firms/ui/firmsuiids.h"

namespace dao = platform::dao;

namespace {

// The order must follow TaxOfficeRecord::Account: DoDataExchange casts the position of a field
// straight to that enum, so a label moved here would name another account.
const char* const kAccountLabels[] = {
    "Rachunek &CIT:", "Rachunek &VAT:", "&Rachunek PIT:", "Rachunek &j.b.:", "Rachunek &in.d.:"};

constexpr unsigned kTaxOfficesMenu = 2710;

}  // namespace

bool CUrzBro::OpenTable(dao::CdbRecordset& rs) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    rs = db->OpenRecordset("US", dao::dbOpenTable, dao::dbReadOnly);
    // The seeks in this file pass an office name as the only key, so they depend on this index.
    rs.SetIndex("Index2");
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CUrzBro::AddColumns() {
  AddColumn(1, "Kod", 24, [this] { return office.Code(); });
  AddColumn(2, "Nazwa", 160, [this] { return office.name; });
  AddColumn(3, "Adres", 180, [this] {
    return JoinCommaSeparated(JoinPrefixedValue(office.PostalCode(), office.Town()),
                              FormatStreetLine(office.Street(), office.HouseNumber(), {}));
  });
  AddColumn(4, "Telefon", 50, [this] { return office.Phone1(); });
}

// Clearing the record first keeps the previous row's values from showing under this row when the
// read fails.
void CUrzBro::FetchRow() {
  office = TaxOfficeRecord{};
  try {
    office.Read(rs_);
  } catch (const dao::CdbException&) {
  }
}

TaxOfficeDlg::TaxOfficeDlg(QWidget* parent) : BaseDlg(kTemplateId, 1, parent) {
  setWindowTitle(QStringLiteral("Urząd skarbowy"));
}

void TaxOfficeDlg::CreateControls() {
  FormRows rows(Body());
  name_ = rows.Edit(QStringLiteral("&Nazwa:"), 40, 40);
  code_ = rows.Edit(QStringLiteral("&Kod urzędu:"), 4, 6);
  postal_ = new CMaskEdit(QStringLiteral("99-999"), Body());
  rows.Add(QStringLiteral("Kod &pocztowy:"), postal_);
  town_ = rows.Edit(QStringLiteral("&Miejscowość:"), 30);
  street_ = rows.Edit(QStringLiteral("&Ulica:"), 30);
  house_ = rows.Edit(QStringLiteral("Nr &domu:"), 7, 8);
  phone1_ = rows.Edit(QStringLiteral("&Telefon:"), 12, 14);
  phone2_ = rows.Edit(QStringLiteral("T&elefon 2:"), 12, 14);
  notes_ = rows.Edit(QStringLiteral("U&wagi:"), 60, 40);
  rows.Section(QStringLiteral("Rachunki bankowe urzędu"));
  for (int i = 0; i < 5; ++i)
    accounts_[i] = rows.Edit(QString::fromUtf8(kAccountLabels[i]), 40, 40);
}

// The fields are filled here from office, so the caller must set it before DoModal.
bool TaxOfficeDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  DoDataExchange(false);
  return result;
}

// With save, all checks come before the first assignment, so a refused field leaves office as it
// was.
bool TaxOfficeDlg::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(name_, office.name);
    SetEditText(code_, office.Code());
    postal_->SetText(Q(office.PostalCode()));
    SetEditText(town_, office.Town());
    SetEditText(street_, office.Street());
    SetEditText(house_, office.HouseNumber());
    SetEditText(phone1_, office.Phone1());
    SetEditText(phone2_, office.Phone2());
    SetEditText(notes_, office.Notes());
    for (int i = 0; i < 5; ++i)
      SetEditText(accounts_[i], office.AccountNumber(static_cast<TaxOfficeRecord::Account>(i)));
    return true;
  }
  const std::string name = EditText(name_);
  if (name.empty()) return RefuseField(name_, "Podaj nazwę urzędu skarbowego.");
  const std::string code = EditText(code_);
  // The code may be left empty; otherwise it must be exactly four digits: "1471" passes, "147" and
  // "14A1" are refused.
  if (!code.empty() && (code.size() != 4 || !IsDigitsOnly(code)))
    return RefuseField(code_, LoadStringId(65369).empty() ? "Niepoprawny kod urzędu skarbowego"
                                                          : LoadStringId(65369));
  for (int i = 0; i < 5; ++i) {
    const std::string account = EditText(accounts_[i]);
    // A number failing the IBAN check can still be kept, but only by an explicit Yes, as No is the
    // default button. No returns to the field with its text selected.
    if (!account.empty() && !IsValidIban(account) &&
        MsgBox("Numer rachunku " + account + " jest niepoprawny.\nCzy mimo to go zapisać?",
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
      accounts_[i]->setFocus();
      accounts_[i]->selectAll();
      return false;
    }
  }
  office.name = name;
  office.SetCode(code);
  office.SetPostalCode(FormatPostalCode(S(postal_->GetText())));
  office.SetTown(EditText(town_));
  office.SetStreet(EditText(street_));
  office.SetHouseNumber(EditText(house_));
  office.SetPhone1(EditText(phone1_));
  office.SetPhone2(EditText(phone2_));
  office.SetNotes(EditText(notes_));
  for (int i = 0; i < 5; ++i)
    office.SetAccountNumber(static_cast<TaxOfficeRecord::Account>(i), EditText(accounts_[i]));
  return true;
}

CUrzBroMDI::CUrzBroMDI() : browser_(new CUrzBro) {
  RegisterListMenu(kTaxOfficesMenu, QStringLiteral("&Urzędy"), QStringLiteral("&Nowy..."));
  BuildMenus(kTaxOfficesMenu);
  SetBrowser(browser_);
  browser_->onEditCurrent = [this] { EditRecord(); };
}

bool CUrzBroMDI::Create() {
  return CreateList("Urzędy skarbowe", "Urzędy skarbowe", kTaxOfficesMenu);
}

// The dialog works on a copy of the current row, or on an empty record for a new office, so Cancel
// changes nothing in the list.
void CUrzBroMDI::EditOffice(bool isNew) {
  TaxOfficeDlg dlg(this);
  if (!isNew) dlg.office = browser_->office;
  if (dlg.DoModal() != IDOK) return;
  if (!SaveTaxOffice(dlg.office)) return;
  // Reopening comes first so that the saved row is among those read; the seek then goes to it by
  // its name, which may have just changed.
  browser_->ShowRow({});
  browser_->SeekAndShow("=", {dao::Variant(dlg.office.name)});
}

void CUrzBroMDI::DeleteRecord() {
  if (MsgBox("Czy usunąć urząd skarbowy " + browser_->office.name + "?",
             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // The list's cursor still stands on the removed row, from which ShowAfterDelete finds its
  // neighbour; after a failed delete the list is left alone.
  if (DeleteTaxOffice(browser_->office.id)) browser_->ShowAfterDelete();
}

CUrzBroMDI* OpenTaxOfficesWindow() { return OpenListWindow<CUrzBroMDI>(-1, "US"); }

CUrzBroDlg::CUrzBroDlg(const std::string& start, QWidget* parent)
    : BrowserPickDlg(kTemplateId, QStringLiteral("Urzędy skarbowe"), new CUrzBro,
                     "Urzędy skarbowe (dialog)", parent) {
  // Only kept here; the base OnInitDialog puts it into the search field and seeks it once the
  // browser exists.
  startText = Q(start);
}

bool CUrzBroDlg::OnInitDialog() {
  const bool result = BrowserPickDlg::OnInitDialog();
  // Looked up by typing: the search field first.
  SearchEdit()->setFocus();
  // The base class gave the focus to the list. With the preset text selected, the first key typed
  // replaces it.
  SearchEdit()->selectAll();
  return result;
}

// Runs on each edit of the search field. Typing "1471" goes through the part lookup for "1", "14"
// and "147", and the fourth digit switches to the code lookup. If neither lookup finds an office,
// the base class shows the first name not before the text.
void CUrzBroDlg::SeekText(const QString& text) {
  const std::string key = S(text.trimmed());
  TaxOfficeRecord office;
  if (key.size() == 4 && IsDigitsOnly(key)) {
    // An office code: the office that has it.
    if (FindTaxOfficeByCode(office, key) && office.Code() == key) {
      // The code is not the key of the list's index, so the office found is shown through its
      // name.
      Browser()->SeekAndShow("=", {dao::Variant(office.name)});
      return;
    }
  }
  // A part of the name or the code's beginning, where no name begins so.
  if (FindTaxOfficeByPart(office, key)) {
    Browser()->SeekAndShow("=", {dao::Variant(office.name)});
    return;
  }
  BrowserPickDlg::SeekText(text);
}

void CUrzBroDlg::OnOK() {
  if (!Browser()->HasRows()) return;
  // Copied while the browser still has its current row, for the caller to read after DoModal. The
  // cast holds because the constructor passes a CUrzBro.
  chosen = static_cast<CUrzBro*>(Browser())->office;
  BrowserPickDlg::OnOK();
}

// The incoming code is only the starting text of the search; code and name are written after OK
// alone, and name may be null.
bool PickTaxOffice(std::string& code, std::string* name, QWidget* parent) {
  CUrzBroDlg dlg(code, parent);
  if (dlg.DoModal() != IDOK) return false;
  code = dlg.chosen.Code();
  if (name) *name = dlg.chosen.name;
  return true;
}
