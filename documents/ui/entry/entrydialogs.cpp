#include "documents/ui/entry/entrydialogs.h"

#include <QGridLayout>
#include <QLabel>

#include "bank/currency/conversions.h"
#include "base/amount/numberformat.h"
#include "base/msgbox/msgbox.h"
#include "base/text/outsidevalue.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/ui/docuitext.h"
#include "shell/app/appstate.h"

namespace entrydialogs_impl {

CheckBox* SettingCheck(QWidget* parent, int id, const char* text) {
  auto* check = new CheckBox(ToQ(text), true, parent);
  SetCtrlId(check, id);
  return check;
}

// A text of the vehicle figures ("= 1 234,50") read back as an amount: read
// with the separators the amount formatter wrote it with (the leading digits
// alone would make 1 234,50 one złoty).
CAmount AmountOfText(std::string text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '=' || text[start] == ' ')) ++start;
  text = text.substr(start);
  AmountForm form;
  const std::string& point = GetDecimalSeparator();
  form.point = point.size() == 1 ? point[0] : '.';
  form.grouping = GetGroupingSeparator();
  form.emptyIsZero = true;
  CAmount a;
  return ReadOutsideAmount(text, form, a) ? a : CAmount();
}

std::string PlnText(CAmount amount, std::int32_t rate) {
  if (amount.IsZero()) return {};
  return AmountToPlnAtRate(amount, rate, true).FormatEx(true, 2, true, false, true);
}

}  // namespace entrydialogs_impl

using namespace entrydialogs_impl;

EntrySettings LoadEntrySettings() {
  const ProgramSettings& p = TheAppState().settings;
  EntrySettings s;
  s.batch = p.batch > 0 ? p.batch : 5;
  s.postingFirst = p.postingFirst != 0;
  s.confirmWrite = p.confirmWrite != 0;
  s.editGross = p.editGross != 0;
  s.editVat = p.editVat != 0;
  s.bookNetOfUndeducted = p.bookVatWithNet != 0;
  return s;
}

void StoreEntrySettings(const EntrySettings& s) {
  ProgramSettings& p = TheAppState().settings;
  p.batch = s.batch;
  p.postingFirst = s.postingFirst;
  p.confirmWrite = s.confirmWrite;
  p.editGross = s.editGross;
  p.editVat = s.editVat;
}

CDocEntryDlg::CDocEntryDlg(QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Sposób rejestracji dokumentów"));
  auto* grid = new QGridLayout(Body());
  batch_ = new CNumEdit2d0(Body());
  SetCtrlId(batch_, 1131);
  auto* label = new QLabel(QStringLiteral("Co &ile dokumentów zapis na dysk?"), Body());
  label->setBuddy(batch_);
  grid->addWidget(label, 0, 0);
  grid->addWidget(batch_, 0, 1);
  menu_ = SettingCheck(Body(), 1130, "Każdy zapis zaczynać od &dekretacji");
  confirm_ = SettingCheck(Body(), 1132, "Zapis wymaga potwierdzenia");
  gross_ =
      SettingCheck(Body(), 2093, "Edytować &brutto a nie - netto (nie dotyczy faktur VAT marża)");
  vat_ = SettingCheck(Body(), 2094, "Edytować &VAT");
  grid->addWidget(menu_, 1, 0, 1, 2);
  grid->addWidget(confirm_, 2, 0, 1, 2);
  grid->addWidget(gross_, 3, 0, 1, 2);
  grid->addWidget(vat_, 4, 0, 1, 2);
}

CDocEntryDlg::~CDocEntryDlg() = default;

bool CDocEntryDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  batch_->SetAmount(CAmount::FromParts(settings.batch, 0));
  menu_->setChecked(settings.postingFirst);
  confirm_->setChecked(settings.confirmWrite);
  gross_->setChecked(settings.editGross);
  vat_->setChecked(settings.editVat);
  return result;
}

void CDocEntryDlg::OnOK() {
  const std::int64_t batch = batch_->GetAmount().GetRaw() / CAmount::kScale;
  if (batch <= 0) {
    MsgBox("Należy podać liczbę większą od 0", MB_OK | MB_ICONEXCLAMATION);
    batch_->setFocus();
    return;
  }
  settings.batch = static_cast<int>(batch);
  settings.postingFirst = menu_->isChecked();
  settings.confirmWrite = confirm_->isChecked();
  settings.editGross = gross_->isChecked();
  settings.editVat = vat_->isChecked();
  BaseDlg::OnOK();
}

bool RunEntrySettings(EntrySettings& settings, QWidget* parent) {
  CDocEntryDlg dlg(parent);
  dlg.settings = settings;
  if (dlg.DoModal() != IDOK) return false;
  settings = dlg.settings;
  return true;
}

PlnDlg::PlnDlg(QWidget* parent) : BaseDlg(kTemplateId, 0, parent) {
  setWindowTitle(QStringLiteral("Kwoty dokumentu po przeliczeniu na PLN"));
}

PlnDlg::~PlnDlg() = default;

bool PlnDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(QStringLiteral("Netto"), Body()), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("VAT"), Body()), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Brutto"), Body()), 0, 3);
  const char* const rows[] = {"podstawowa", "obniżona",    "zerowa", "zwolnienie", "superobniżona",
                              "TAXI",       "nie podlega", "RR",     "Razem:"};
  const int ids[][3] = {{6213, 6214, 6215}, {6219, 6220, 6221}, {6231, 0, 6233},
                        {6237, 0, 6239},    {6225, 6226, 6227}, {6243, 6244, 6245},
                        {6249, 0, 6251},    {6255, 6256, 6257}, {6271, 6272, 6273}};
  for (int r = 0; r < 9; ++r) {
    grid->addWidget(new QLabel(ToQ(rows[r]), Body()), r + 1, 0);
    for (int col = 0; col < 3; ++col) {
      if (!ids[r][col]) continue;
      auto* field = new CNumStatic(true, 2, false, Body());
      SetCtrlId(field, ids[r][col]);
      for (const auto& [id, amount] : amounts)
        if (id == ids[r][col]) field->SetAmount(amount);
      field->setMinimumWidth(90);
      grid->addWidget(field, r + 1, col + 1);
    }
  }
  auto* deducted = new QLabel(Body());
  SetCtrlId(deducted, 4889);
  auto* book = new QLabel(Body());
  SetCtrlId(book, 1204);
  if (!deductedVat.empty()) deducted->setText(ToQ("odliczenie: " + deductedVat));
  if (!bookPart.empty()) book->setText(ToQ("do księgi: " + bookPart));
  grid->addWidget(deducted, 11, 0, 1, 4);
  grid->addWidget(book, 12, 0, 1, 4);
  deducted->setVisible(!deductedVat.empty());
  book->setVisible(!bookPart.empty());
  return result;
}

void ShowDocumentInPln(const EntryData& d, const std::string& deductedText,
                       const std::string& bookPartText, QWidget* parent) {
  if (!IsPositiveRate(d.rate)) {
    MsgBox("Trzeba najpierw podać kurs waluty", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string deducted = PlnText(AmountOfText(deductedText), d.rate);
  std::string book = PlnText(AmountOfText(bookPartText), d.rate);
  if (d.p.toBook && book.empty()) book = PlnText(d.amount, d.rate);
  if (!d.p.toVat) {
    std::string text = "Kwota w PLN: " + PlnText(d.amount, d.rate);
    if (!book.empty()) text += "\ndo księgi: " + book;
    MsgBox(text, MB_OK | MB_ICONINFORMATION);
    return;
  }
  PlnDlg dlg(parent);
  auto pln = [&](CAmount a) { return AmountToPlnAtRate(a, d.rate, true); };
  for (int row = 0; row < vatrow::kCount; ++row) {
    const VatRowDef& def = VatRowOf(row);
    dlg.amounts.push_back({def.netId, pln(d.rows[row].net)});
    if (def.vatId) dlg.amounts.push_back({def.vatId, pln(d.rows[row].vat)});
    dlg.amounts.push_back({def.grossId, pln(d.rows[row].gross)});
  }
  dlg.amounts.push_back({6271, pln(d.NetTotal())});
  dlg.amounts.push_back({6272, pln(d.VatTotal())});
  dlg.amounts.push_back({6273, pln(d.GrossTotal())});
  dlg.deductedVat = deducted;
  dlg.bookPart = book;
  dlg.DoModal();
}

bool ChooseEntryCodes(const std::string& dictionary, int codeWidth,
                      std::vector<std::string>& codes) {
  return ChooseCodes(dictionary, codeWidth, codes);
}
