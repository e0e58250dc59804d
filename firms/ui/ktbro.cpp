/*
 * Lists, edits, deletes and looks up contractors, either in a firm's own table or, under firm ID
 * 0, in the shared one. One read-only browser class serves both the contractors window and the
 * pick dialog, and its current row is the record that editing, deleting and choosing work on. The
 * editor sheet has its own copy: the page checks the fields and writes them there, then the sheet
 * stores it and the list looks the row up again by the stored ID. The pick dialog can switch its
 * browser between the two tables.
 */
#include "firms/ui/ktbro.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "base/validators/email.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/helpers/framemessage.h"
#include "database/pool/dbhelpers.h"
#include "firms/address.h"
#include "firms/ui/firmpages.h"
#include "firms/ui/firmsuiids.h"

namespace dao = platform::dao;

namespace {

constexpr unsigned kContractorsMenu = 2720;

// Rights to change the contractors: the shared ones (1, 5), a firm's (2, 1).
bool ContractorsRight(std::int32_t firmId) {
  return firmId == 0 ? RightAllowed(1, 5, 0) : RightAllowed(2, 1, firmId);
}

// Runs the editor for a new contractor (id 0) or the given one; the stored
// contractor's ID, 0 when nothing was stored.
std::int32_t RunContractorEditor(std::int32_t firmId, const ContractorRecord& record,
                                 QWidget* parent) {
  CKtSheet sheet(firmId, record, parent);
  if (sheet.DoModal() != IDOK) return 0;
  return sheet.Record().id;
}

}  // namespace

// The browser.

bool CKtBro::OpenTable(dao::CdbRecordset& rs) {
  // SetFirmId may have changed the firm since the last opening, so the old database is let go
  // before the new one is taken; the member then holds it while the recordset is in use.
  database_.Release();
  dao::CdbDatabase* db = OpenContractorDatabase(firmId_, database_);
  if (!db) return false;
  try {
    // DAO allows SetIndex only on a table-type recordset. It is opened read-only, as storing and
    // deleting go through SaveContractor and DeleteContractor.
    rs = db->OpenRecordset("Kontrahent", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("NAZWA");
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CKtBro::AddColumns() {
  AddColumn(1, "Nazwa", 200, [this] { return contractor.name; });
  AdoptColumn(std::make_unique<CKtColNIP>(), 2, "NIP", 60, 0);
  AddColumn(3, "Adres", 200, [this] { return contractor.address; });
  AddColumn(4, "Telefon", 64, [this] { return contractor.phone; });
  AddColumn(5, "Konto", 40, [this] { return contractor.account; });
  AddCheckColumn(6, "Powiązany", 40,
                 [this] { return (contractor.proc & ContractorData::kRelatedMark) != 0; });
}

// The record is reset first, so a read that fails at once leaves no values of the previous row in
// the cells.
void CKtBro::FetchRow() {
  contractor = ContractorRecord{};
  try {
    contractor.Read(rs_);
  } catch (const dao::CdbException&) {
  }
}

// Walks the table from its first row, so the time grows with the number of contractors.
// PlacePreset relies on the false result to go on to the shared table.
bool CKtBro::ShowContractor(std::int32_t id) {
  // Scanning by name order: the lists are read by name, IDs are not indexed
  // in that order.
  try {
    if (!rs_.IsOpen()) return false;
    for (rs_.MoveFirst(); !rs_.GetEOF(); rs_.MoveNext()) {
      if (rs_.FieldValue("ID").lVal() == id) {
        ShowRow(rs_.GetBookmark());
        return true;
      }
    }
  } catch (const dao::CdbException&) {
  }
  ShowRow({});
  return false;
}

// The editor page.

CKtPg1::CKtPg1(ContractorRecord& record, QWidget* parent)
    : RecordPage(record, QStringLiteral("Kontrahent"), parent) {}

void CKtPg1::CreateControls() {
  FormRows rows(this);
  name_ = rows.Edit(QStringLiteral("&Nazwa:"), 255, 60);
  nip_ = rows.Edit(QStringLiteral("N&IP:"), 15, 16);
  vatId_ = new QLabel(this);
  rows.Add(QStringLiteral("Numer VAT:"), vatId_);
  regon_ = rows.Edit(QStringLiteral("&REGON:"), 14, 16);
  country_ = rows.Edit(QStringLiteral("Kod &kraju:"), 2, 3);
  address1_ = rows.Edit(QStringLiteral("&Adres - linia 1:"), 60, 60);
  address2_ = rows.Edit(QStringLiteral("Adres - linia &2:"), 60, 60);
  phone_ = rows.Edit(QStringLiteral("&Telefon:"), 20, 20);
  email_ = rows.Edit(QStringLiteral("&E-mail:"), 254, 40);
  bankAccount_ = rows.Edit(QStringLiteral("Nr rac&hunku:"), 40, 34);
  notes1_ = rows.Edit(QStringLiteral("&Uwagi:"), 70, 60);
  notes2_ = rows.Edit(QString(), 70, 60);
  account_ = rows.Edit(QStringLiteral("K&onto domyślne:"), 10, 12);
  signatory_ = rows.Edit(QStringLiteral("&Podpis na fakturach:"), 30, 30);
  invoiceNote_ = rows.Edit(QStringLiteral("Uwaga na &fakturach:"), 255, 60);
  priceLevel_ = new UNumEdit2d0(this, true);
  rows.Add(QStringLiteral("Poziom &cen:"), priceLevel_);
  discount_ = new UNumEdit5d2(this, true);
  rows.Add(QStringLiteral("Ra&bat (%):"), discount_);
  related_ =
      rows.Check(QStringLiteral("Kontrahent powiązany z firmą wg art.32 ust.2 pkt 1 ustawy"));
  rows.Stretch();
  ConnectModified(this);
  // The number beside the country, as the contractor and its invoices are
  // keyed ("DE" and "811234567" DE811234567).
  const auto showVatId = [this] {
    vatId_->setText(
        Q(PartyVatKey(S(country_->text().trimmed().toUpper()), S(nip_->text().trimmed()))));
  };
  // textEdited fires only for the user's typing, not for setText, so DoDataExchange fills the
  // label itself when it loads the record.
  connect(nip_, &QLineEdit::textEdited, this, showVatId);
  connect(country_, &QLineEdit::textEdited, this, showVatId);
}

// Loading fills the controls from the record. Saving checks name, number and e-mail before it
// assigns the first field, so a refused value leaves the record as it was.
bool CKtPg1::DoDataExchange(bool save) {
  if (!save) {
    SetEditText(name_, record_.name);
    SetEditText(nip_, record_.nip);
    vatId_->setText(Q(PartyVatKey(record_.country, record_.nip)));
    SetEditText(regon_, record_.regon);
    SetEditText(country_, record_.country);
    std::string line1 = record_.address1;
    // An older contractor keeps his address in one text only.
    if (line1.empty() && record_.address2.empty() && ToCodePoints(record_.address).size() <= 60)
      line1 = record_.address;
    SetEditText(address1_, line1);
    SetEditText(address2_, record_.address2);
    SetEditText(phone_, record_.phone);
    SetEditText(email_, record_.email);
    SetEditText(bankAccount_, record_.bankAccount);
    SetEditText(notes1_, record_.notes1);
    SetEditText(notes2_, record_.notes2);
    SetEditText(account_, record_.account);
    SetEditText(signatory_, record_.signatory);
    SetEditText(invoiceNote_, record_.invoiceNote);
    SetNumEditInt(priceLevel_, record_.priceLevel);
    discount_->SetDouble(record_.discount);
    related_->setChecked((record_.proc & ContractorData::kRelatedMark) != 0);
    return true;
  }
  const std::string name = EditText(name_);
  if (name.empty()) return RefuseField(name_, "Podaj nazwę kontrahenta.");
  const std::string nip = EditText(nip_);
  const std::string country = S(country_->text().trimmed().toUpper());
  ErrorRange range = kWholeTextRange;
  // An empty number is accepted. True from the check means refused, and the range it was given is
  // the part of the number to select.
  if (!nip.empty() && CheckPartyVatNumberMsg(country, nip, &range)) {
    nip_->setFocus();
    SelectErrorRange(nip_, range);
    return false;
  }
  const std::string email = EditText(email_);
  if (!email.empty()) {
    ErrorRange where = kWholeTextRange;
    const std::string reason = ValidateEmailAddress(email, &where);
    if (!reason.empty()) {
      email_->setFocus();
      SelectErrorRange(email_, where);
      MsgBox("Niepoprawny adres e-mail.\n" + reason, MB_OK);
      return false;
    }
  }
  record_.name = name;
  record_.nip = nip;
  record_.regon = EditText(regon_);
  record_.country = country;
  record_.address1 = EditText(address1_);
  record_.address2 = EditText(address2_);
  record_.phone = EditText(phone_);
  record_.email = email;
  record_.bankAccount = EditText(bankAccount_);
  record_.notes1 = EditText(notes1_);
  record_.notes2 = EditText(notes2_);
  record_.account = EditText(account_);
  record_.signatory = EditText(signatory_);
  record_.invoiceNote = EditText(invoiceNote_);
  record_.priceLevel = static_cast<std::int16_t>(NumEditInt(priceLevel_));
  record_.discount = discount_->GetDouble();
  // Only this one bit of proc changes; the record's other bits are stored as they were read.
  if (related_->isChecked())
    record_.proc |= ContractorData::kRelatedMark;
  else
    record_.proc &= ~ContractorData::kRelatedMark;
  return true;
}

// The editor.

CKtSheet::CKtSheet(std::int32_t firmId, const ContractorRecord& record, QWidget* parent)
    : BaseSheet(QStringLiteral("Kontrahent"), 1, parent),
      firmId_(firmId),
      record_(record),
      page_(new CKtPg1(record_, this)) {
  // The page was given record_, the sheet's own copy, by reference, so its saving changes what
  // OnCommand stores and not the caller's record.
  AddPage(page_);
}

CKtSheet::~CKtSheet() = default;

// OK takes over the fields, stores the contractor and closes, in that order. If the page refuses a
// value or storing fails, the sheet stays open with what was typed.
void CKtSheet::OnCommand(int id) {
  if (id == IDOK) {
    // A page that was not initialized has no controls to read; the record then goes on as it was
    // given.
    if (page_->IsInitialized() && !page_->UpdateData(true)) return;
    if (!SaveContractor(firmId_, record_)) return;
    SetSheetModified(false);
    EndDialog(IDOK);
    return;
  }
  BaseSheet::OnCommand(id);
}

// The window.

CKtBroMDI::CKtBroMDI(std::int32_t firmId, const std::string& caption)
    : firmId_(firmId),
      title_(firmId == 0 ? "Wspólni kontrahenci" : "Kontrahenci " + caption),
      browser_(new CKtBro(firmId)) {
  RegisterListMenu(kContractorsMenu, QStringLiteral("K&ontrahenci"), QStringLiteral("&Nowy..."));
  BuildMenus(kContractorsMenu);
  SetBrowser(browser_);
  browser_->onEditCurrent = [this] {
    if (browser_->HasRows()) EditRecord();
  };
}

bool CKtBroMDI::Create() {
  return CreateList(title_, firmId_ == 0 ? "Wspólni kontrahenci" : "Kontrahenci", kContractorsMenu);
}

// Answers OpenContractorsWindow: 1 from the window of the firm asked for, 0 from that of another
// firm. Either way the message ends here.
bool CKtBroMDI::event(QEvent* e) {
  if (e->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(e);
    if (m->message == kMsgFindContractors) {
      m->result = m->lParam == firmId_ ? 1 : 0;
      return true;
    }
  }
  return ListFrame::event(e);
}

void CKtBroMDI::EditContractor(bool isNew) {
  if (!ContractorsRight(firmId_)) return;
  const std::int32_t stored =
      RunContractorEditor(firmId_, isNew ? ContractorRecord{} : browser_->contractor, this);
  // The editor gives 0 after Cancel and the list stays put. A changed name can move the row in
  // name order, so it is found again by ID.
  if (stored) browser_->ShowContractor(stored);
}

void CKtBroMDI::DeleteRecord() {
  if (!ContractorsRight(firmId_)) return;
  if (MsgBox("Czy usunąć kontrahenta " + browser_->contractor.name + "?",
             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  if (DeleteContractor(firmId_, browser_->contractor.id)) browser_->ShowAfterDelete();
}

CKtBroMDI* OpenContractorsWindow(std::int32_t firmId, const std::string& caption) {
  // The type test comes first, so only contractors windows are asked for their firm; firm 0 finds
  // the shared window the same way.
  for (CChildFrame* frame : GetChildFrames()) {
    auto* window = dynamic_cast<CKtBroMDI*>(frame);
    if (window && SendFrameMessage(window, kMsgFindContractors, 0, firmId)) {
      ActivateFrame(window);
      return window;
    }
  }
  auto* window = new CKtBroMDI(firmId, caption);
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}

// The lookup.

CKtBroDlg::CKtBroDlg(std::int32_t firmId, QWidget* parent, KtLookup* lookup)
    : BrowserPickDlg(kTemplateId, QStringLiteral("Kontrahenci"), new CKtBro(firmId),
                     "Kontrahenci (dialog)", parent),
      firmId_(firmId),
      lookup_(lookup),
      shared_(firmId == 0) {}

CKtBroDlg::~CKtBroDlg() = default;

// To be called before DoModal, as OnInitDialog places the list by these values. They also prefill
// a contractor added with "&Nowy...".
void CKtBroDlg::SetSearch(const std::string& nip, const std::string& name,
                          const std::string& address, const std::string& country) {
  nip_ = nip;
  name_ = name;
  address_ = address;
  country_ = country;
}

void CKtBroDlg::AddExtraControls(QVBoxLayout* layout) {
  auto* line = new QHBoxLayout;
  // Firm 0 has no table of its own to switch to, so both buttons stay null, which ShowShared
  // tests.
  if (firmId_ != 0) {
    own_ = new RadioBtn(QStringLiteral("Kontrahenci &firmy"), Body());
    common_ = new RadioBtn(QStringLiteral("&Wspólni kontrahenci"), Body());
    auto* group = new QButtonGroup(this);
    group->addButton(own_);
    group->addButton(common_);
    own_->setChecked(true);
    line->addWidget(own_);
    line->addWidget(common_);
    connect(common_, &QRadioButton::toggled, this, [this](bool on) { Rebuild(on); });
  }
  line->addStretch(1);
  auto* add = new PushBtn(QStringLiteral("&Nowy..."), Body());
  auto* edit = new PushBtn(QStringLiteral("&Edytuj..."), Body());
  line->addWidget(add);
  line->addWidget(edit);
  layout->addLayout(line);
  connect(add, &QPushButton::clicked, this, [this] {
    const std::int32_t table = shared_ ? 0 : firmId_;
    if (!ContractorsRight(table)) return;
    ContractorRecord fresh;
    fresh.nip = nip_;
    fresh.country = country_;
    fresh.name = name_;
    fresh.address1 = address_;
    if (const std::int32_t id = RunContractorEditor(table, fresh, this))
      static_cast<CKtBro*>(Browser())->ShowContractor(id);
  });
  connect(edit, &QPushButton::clicked, this, [this] {
    auto* kt = static_cast<CKtBro*>(Browser());
    const std::int32_t table = shared_ ? 0 : firmId_;
    if (!kt->HasRows() || !ContractorsRight(table)) return;
    if (const std::int32_t id = RunContractorEditor(table, kt->contractor, this))
      kt->ShowContractor(id);
  });
}

void CKtBroDlg::Rebuild(bool shared) {
  shared_ = shared;
  auto* kt = static_cast<CKtBro*>(Browser());
  kt->SetFirmId(shared ? 0 : firmId_);
  kt->ShowRow({});
}

// With radio buttons the switch goes through them, so button and list agree: a change of common_
// calls Rebuild, and a button already checked does nothing. Without them, for firm 0, the shared
// table is shown whatever the argument.
void CKtBroDlg::ShowShared(bool shared) {
  if (common_ && shared) common_->setChecked(true);
  if (own_ && !shared) own_->setChecked(true);
  if (!common_) Rebuild(shared || firmId_ == 0);
}

bool CKtBroDlg::OnInitDialog() {
  // The name is set before the base class starts the list; the number is placed afterwards,
  // because it needs the open recordset and takes precedence over the name.
  startText = Q(name_);
  const bool result = BrowserPickDlg::OnInitDialog();
  PlacePreset();
  return result;
}

void CKtBroDlg::PlacePreset() {
  // No number to look for: the list keeps the start given by the name.
  if (PartyVatKey(country_, nip_).empty()) return;
  auto* kt = static_cast<CKtBro*>(Browser());
  if (lookup_) {
    // The lookup names the contractor; it stands in the firm's table or, when
    // not there, in the shared one (IDs of the two tables may meet).
    ContractorData found;
    if (!lookup_->Find(KtLookup::kByVatId, nip_, found, country_)) return;
    // The row shown is read from the table: the browser fetches it later.
    const auto same = [&] {
      ContractorData at;
      try {
        at.ReadFromRecordset(*kt->GetRecordset());
      } catch (const dao::CdbException&) {
        return false;
      }
      return at.id == found.id && at.name == found.name && at.nip == found.nip;
    };
    // An equal ID is not enough: if the shared contractor sought has ID 7 and the firm's ID 7 is
    // another one, ShowContractor succeeds, same() fails on name or NIP, and the search goes on to
    // the shared table.
    if (kt->ShowContractor(found.id) && same()) return;
    if (firmId_ != 0) {
      ShowShared(true);
      kt->ShowContractor(found.id);
    }
    return;
  }
  // Without a lookup the firm's own table is searched first, then the shared one; for firm 0 the
  // first pass already covers the shared table.
  for (const bool shared : {false, true}) {
    if (shared && firmId_ == 0) break;
    if (shared) ShowShared(true);
    platform::dao::CdbRecordset* rs = kt->GetRecordset();
    try {
      rs->SetIndex("VATN");
      ContractorData found;
      const bool at = FindContractorByVatNumber(*rs, country_, nip_, found);
      // The bookmark is taken while the found row is current; after the index goes back to name
      // order it is the way to that row again.
      const std::vector<std::uint8_t> mark = at ? rs->GetBookmark() : std::vector<std::uint8_t>{};
      rs->SetIndex("NAZWA");
      if (at) {
        kt->ShowRow(mark);
        return;
      }
    } catch (const dao::CdbException&) {
      return;
    }
  }
  // Neither table holds the number, so the list goes back to the firm's own contractors; for firm
  // 0 it shows the shared ones.
  ShowShared(false);
}

void CKtBroDlg::OnOK() {
  auto* kt = static_cast<CKtBro*>(Browser());
  if (!kt->HasRows()) return;
  // Copied before the dialog closes; on an empty list OK does nothing.
  chosen_ = kt->contractor;
  BrowserPickDlg::OnOK();
}

bool LookupContractorNip(QWidget* parent, long firmId, const std::string& start, std::string& nip) {
  CKtBroDlg dlg(static_cast<std::int32_t>(firmId), parent);
  // A typed number starts at its contractor, anything else at the name.
  const bool number = !start.empty() && IsDigitAscii(static_cast<unsigned char>(start.back()));
  // Only the last character decides: "DE811234567" is searched as a number, "Beta" as a name.
  dlg.SetSearch(number ? start : std::string(), number ? std::string() : start, {});
  if (dlg.DoModal() != IDOK) return false;
  ContractorData chosen;
  dlg.GetSelected(chosen);
  // Digits beside a member state are that state's number: the text alone
  // must key the contractor's invoices (DE811234567, not PL811234567).
  nip = BuyerVatNumber(chosen.country, chosen.nip);
  return true;
}
