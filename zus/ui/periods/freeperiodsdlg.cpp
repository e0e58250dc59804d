#include "zus/ui/periods/freeperiodsdlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/uikit.h"
#include "ownertax/ui/ownertaxuikit.h"

namespace {

// A date as the list shows it: the short date of the locale.
QString ShortDate(PackedDate d) { return Q(FormatPackedDate(d, true)); }

// The combo's date, 0 when empty or not a date.
PackedDate TypedDate(CDateCombo* combo) { return combo->IsValid() ? ComboDate(combo) : 0; }

}  // namespace

CForm::CForm(QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Okres bezskładkowy ZUS"));
}

void CForm::CreateControls() {
  FormRows rows(Body());
  from_ = rows.Date(QStringLiteral("&Od dnia:"));
  SetCtrlId(from_, kFrom);
  thru_ = rows.Date(QStringLiteral("&Do dnia:"));
  SetCtrlId(thru_, kThru);
  auto* codeLine = new QWidget(Body());
  auto* h = new QHBoxLayout(codeLine);
  h->setContentsMargins(0, 0, 0, 0);
  code_ = new QLineEdit(codeLine);
  code_->setMaxLength(3);
  code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), code_));
  SetCtrlId(code_, kCode);
  auto* choose = new PushBtn(QStringLiteral("..."), codeLine);
  choose->setAutoDefault(false);
  SetCtrlId(choose, kChoose);
  h->addWidget(code_);
  h->addWidget(choose);
  h->addStretch(1);
  rows.Add(QStringLiteral("Kod &rodzaju:"), codeLine);
  comment_ = rows.Edit(QStringLiteral("Opis:"), 60, 40);
  SetCtrlId(comment_, kComment);
  connect(choose, &QPushButton::clicked, this, [this] {
    std::string code = EditText(code_);
    if (ChooseCode("bezsklad", 3, code, nullptr, false)) SetEditText(code_, code);
  });
}

bool CForm::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetComboDate(from_, period.from);
  SetComboDate(thru_, period.thru);
  SetEditText(code_, period.typ);
  SetEditText(comment_, period.comment);
  return true;
}

void CForm::OnOK() {
  ZusFreePeriod typed;
  typed.from = TypedDate(from_);
  typed.thru = TypedDate(thru_);
  typed.typ = EditText(code_);
  typed.comment = EditText(comment_);
  const FreePeriodCheck check = CheckFreePeriod(typed);
  if (!check.message.empty()) {
    QWidget* fields[] = {from_, thru_, code_};
    RefuseField(fields[check.field], check.message);
    return;
  }
  typed.typ = typed.typ.substr(0, 3);
  period = typed;
  EndDialog(IDOK);
}

CBrowseDlg::CBrowseDlg(std::int32_t ownerId, std::int32_t personId, const QString& caption, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), ownerId_(ownerId), personId_(personId), caption_(caption) {
  setWindowTitle(QStringLiteral("Okresy bezskładkowe ZUS"));
}

void CBrowseDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  list_ = new QTreeWidget(Body());
  SetCtrlId(list_, kList);
  list_->setRootIsDecorated(false);
  list_->setColumnCount(4);
  list_->setHeaderLabels({QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Kod"), QStringLiteral("Opis")});
  list_->header()->setStretchLastSection(true);
  list_->header()->setSectionsClickable(false);
  list_->setTextElideMode(Qt::ElideRight);
  list_->setMinimumSize(460, 220);
  outer->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  const std::pair<int, const char*> defs[] = {{kNew, "&Nowy..."}, {kEdit, "&Edytuj..."}, {kDelete, "&Usuń"}};
  for (const auto& [id, text] : defs) {
    auto* b = new PushBtn(QString::fromUtf8(text), Body());
    b->setAutoDefault(false);
    SetCtrlId(b, id);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
  }
  buttons->addStretch(1);
  outer->addLayout(buttons);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(kEdit); });
}

bool CBrowseDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (!LoadZusFreePeriods(ownerId_, personId_, periods_)) {
    EndDialog(IDCANCEL);
    return false;
  }
  std::stable_sort(periods_.begin(), periods_.end(),
                   [](const ZusFreePeriod& a, const ZusFreePeriod& b) { return a.from < b.from; });
  Refill(static_cast<int>(periods_.size()) - 1);
  if (!caption_.isEmpty()) setWindowTitle(caption_);
  list_->setFocus();
  return false;
}

void CBrowseDlg::Refill(int select) {
  list_->clear();
  for (const ZusFreePeriod& p : periods_)
    new QTreeWidgetItem(list_, {ShortDate(p.from), ShortDate(p.thru), Q(p.typ), Q(p.comment)});
  for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
  if (select >= 0 && select < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(select));
}

void CBrowseDlg::Insert(const ZusFreePeriod& period) {
  // After the periods starting on the same day or earlier.
  const auto at = std::upper_bound(periods_.begin(), periods_.end(), period,
                                   [](const ZusFreePeriod& a, const ZusFreePeriod& b) { return a.from < b.from; });
  const int index = static_cast<int>(at - periods_.begin());
  periods_.insert(at, period);
  modified_ = true;
  Refill(index);
}

void CBrowseDlg::OnCommand(int id) {
  switch (id) {
    case kNew:
      OnNew();
      return;
    case kEdit:
      OnEdit();
      return;
    case kDelete:
      OnDelete();
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void CBrowseDlg::OnNew() {
  if (periods_.size() >= kMaxNewFreePeriods) return;
  CForm form(this);
  form.period.typ = "313";
  if (form.DoModal() == IDOK) Insert(form.period);
  list_->setFocus();
}

void CBrowseDlg::OnEdit() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0) return;
  CForm form(this);
  form.period = periods_[static_cast<std::size_t>(row)];
  if (form.DoModal() == IDOK) {
    periods_.erase(periods_.begin() + row);
    Insert(form.period);
  }
  list_->setFocus();
}

void CBrowseDlg::OnDelete() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  periods_.erase(periods_.begin() + row);
  modified_ = true;
  Refill(std::min(row, static_cast<int>(periods_.size()) - 1));
}

bool CBrowseDlg::Store() {
  const int overlap = FindOverlappingFreePeriod(periods_);
  if (overlap >= 0) {
    list_->setCurrentItem(list_->topLevelItem(overlap));
    MsgBox("Okres zachodzi na poprzedni", MB_OK | MB_ICONEXCLAMATION);
    list_->setFocus();
    return false;
  }
  if (!modified_) return true;
  if (!SaveZusFreePeriods(ownerId_, personId_, periods_)) return false;
  modified_ = false;
  return true;
}

void CBrowseDlg::OnOK() {
  if (Store()) EndDialog(IDOK);
}

void CBrowseDlg::OnCancel() {
  const int answer = ownertaxui::AskToSaveOnCancel(modified_);
  if (answer == IDCANCEL) return;
  if (answer == IDYES) {
    if (Store()) EndDialog(IDOK);
    return;
  }
  EndDialog(IDCANCEL);
}

void EditZusFreePeriods(std::int32_t ownerId, std::int32_t personId, const std::string& first,
                        const std::string& second, QWidget* parent) {
  CBrowseDlg dlg(ownerId, personId, Q(first + " " + second + ": okresy bezskładkowe ZUS"), parent);
  dlg.DoModal();
}
