#include "payroll/ui/employees/eebro.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

// The list.

EeBro::EeBro(std::int32_t firmId, std::string firmName, std::string firmAlias)
    : CBrowser(GetPalettePath("ee")),
      firmId_(firmId),
      firmName_(std::move(firmName)),
      firmAlias_(std::move(firmAlias)) {}

EeBro::~EeBro() {
  try {
    table_.Close();
  } catch (const dao::CdbException&) {
    // Closing is best effort.
  }
}

bool EeBro::OnCreate() {
  if (!CBrowser::OnCreate()) return false;
  try {
    OpenFirmDatabase(db_, firmId_);
    table_ = db_.GetDatabase()->OpenRecordset("ee", dao::dbOpenTable);
    table_.SetIndex("id");
    rows_.Reset(LoadEeListRows(table_), EeFilter::Load(firmId_));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  const struct {
    unsigned id;
    const char* title;
    int width;
    std::string EeListRow::*field;
  } columns[] = {{1, "Nazwisko", 96, &EeListRow::surname},
                 {2, "Imię", 72, &EeListRow::firstName},
                 {3, "PESEL", 56, &EeListRow::pesel},
                 {4, "Grupa", 24, &EeListRow::group}};
  for (const auto& c : columns) {
    auto field = c.field;
    AdoptColumn(std::make_unique<FnColumn>([this, field] {
                  const EeListRow* row = GetCurrentRow();
                  return row ? row->*field : std::string();
                }),
                c.id, c.title, c.width, 0);
  }
  return true;
}

std::string EeBro::GetCaption() const {
  std::string caption = firmName_.empty() ? "Pracownicy" : "Pracownicy " + firmName_;
  return caption + rows_.Filter().CaptionSuffix();
}

std::string EeBro::GetShortTitle() const {
  const TabCaptionOptions options = CurrentTabCaptionOptions();
  std::string title = options.kindWord ? "Pracownicy " : "";
  title += TabFirmName(firmName_, firmAlias_, options);
  return title + rows_.Filter().CaptionSuffix();
}

bool EeBro::SeekEmployee(std::int32_t id) {
  table_.Seek("=", {dao::Variant(id)});
  if (!table_.GetNoMatch()) return true;
  MsgBox("Nie znaleziono pracownika");
  return false;
}

void EeBro::ToggleFilter() {
  EeFilter filter = rows_.Filter();
  if (filter.on) {
    filter.on = false;
  } else {
    FilterDlg dlg(this);
    dlg.exclusive = filter.exclusive;
    dlg.groups = filter.groups;
    if (dlg.DoModal() != IDOK) return;
    // All groups but none is no filter.
    if (!dlg.exclusive && dlg.groups.empty()) return;
    filter.on = true;
    filter.exclusive = dlg.exclusive;
    filter.groups = dlg.groups;
  }
  SetFilter(filter);
}

void EeBro::SetFilter(const EeFilter& filter) {
  rows_.SetFilter(filter);
  filter.Save(firmId_);
  if (onCaptionChanged) onCaptionChanged();
  Show();
}

void EeBro::Show() {
  Refill();
  viewport()->update();
}

void EeBro::ClearAllMarkings() {
  const int saved = rows_.Position();
  try {
    for (int p = 0; p < rows_.ShownCount(); ++p) {
      rows_.SetPosition(p);
      EeListRow* row = rows_.MutableCurrent();
      if (!SeekEmployee(row->id)) continue;
      table_.Edit();
      SetFieldByte(table_, "pal_sel", 0);
      table_.Update();
      row->marking = 0;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  rows_.SetPosition(saved);
  Show();
}

void EeBro::ReadNotesFlag() {
  hasNotes_ = false;
  const EeListRow* row = GetCurrentRow();
  if (!row) return;
  try {
    table_.Seek("=", {dao::Variant(row->id)});
    if (table_.GetNoMatch()) return;
    std::string notes;
    ReadFieldString(table_, "notes", &notes);
    hasNotes_ = !notes.empty();
  } catch (const dao::CdbException&) {
    // The flag only decorates a button.
  }
}

bool EeBro::SaveBookmark() {
  bookmark_ = rows_.Position();
  return true;
}
bool EeBro::RestoreBookmark() {
  rows_.SetPosition(bookmark_);
  return true;
}
bool EeBro::IsPositionValid() {
  if (rows_.Position() < 0) return GoFirst();
  if (rows_.Position() >= rows_.ShownCount()) return GoLast();
  return true;
}
bool EeBro::GoFirst() {
  rows_.SetPosition(0);
  return rows_.ShownCount() > 0;
}
bool EeBro::GoLast() {
  rows_.SetPosition(rows_.ShownCount() - 1);
  return rows_.ShownCount() > 0;
}
bool EeBro::GoPrev() {
  if (rows_.Position() <= 0) return false;
  rows_.SetPosition(rows_.Position() - 1);
  return true;
}
bool EeBro::GoNext() {
  if (rows_.Position() + 1 >= rows_.ShownCount()) return false;
  rows_.SetPosition(rows_.Position() + 1);
  return true;
}
void EeBro::AfterFill() { ReadNotesFlag(); }
void EeBro::EditCurrent() {
  if (onEditCurrent) onEditCurrent();
}
unsigned char EeBro::GetRowMarking() {
  const EeListRow* row = GetCurrentRow();
  return row ? row->marking : 0;
}
bool EeBro::SetRowMarking(unsigned char marking) {
  EeListRow* row = rows_.MutableCurrent();
  if (!row) return false;
  try {
    if (!SeekEmployee(row->id)) return false;
    table_.Edit();
    SetFieldByte(table_, "pal_sel", marking);
    table_.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  row->marking = marking;
  return true;
}

// "Jakie grupy?"

FilterDlg::FilterDlg(QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Jakie grupy?"));
}

void FilterDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  allBut_ = new QRadioButton(QStringLiteral("&Wszystkie grupy oprócz wymienionych niżej"), Body());
  only_ = new QRadioButton(QStringLiteral("&Tylko grupy wymienione niżej"), Body());
  letters_ = new QLineEdit(Body());
  letters_->setMaxLength(32);
  SetCtrlId(allBut_, 5601);
  SetCtrlId(only_, 5602);
  SetCtrlId(letters_, 5603);
  layout->addWidget(allBut_);
  layout->addWidget(only_);
  layout->addWidget(letters_);
}

bool FilterDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  DoDataExchange(false);
  letters_->setFocus();
  return false;
}

bool FilterDlg::DoDataExchange(bool save) {
  if (!save) {
    (exclusive ? only_ : allBut_)->setChecked(true);
    letters_->setText(Q(groups));
    return true;
  }
  exclusive = only_->isChecked();
  groups = CutToChars(S(letters_->text()), 32);
  return true;
}

// The lookup.

CEmployeeLookup::CEmployeeLookup(std::int32_t firmId, const std::string& firmName, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), list_(new EeBro4Lkp(firmId, firmName)) {
  setWindowTitle(QStringLiteral("Pracownicy"));
  list_->onEditCurrent = [this] {
    if (const EeListRow* row = list_->GetCurrentRow()) {
      list_->chosen = *row;
      EndDialog(IDOK);
    }
  };
}

CEmployeeLookup::~CEmployeeLookup() {
  // A list never placed in the dialog has no owner.
  if (!list_->parentWidget()) delete list_;
}

void CEmployeeLookup::CreateControls() {
  auto* layout = new QHBoxLayout(Body());
  frame_ = new QWidget(Body());
  SetCtrlId(frame_, 2749);
  frame_->setMinimumSize(360, 300);
  auto* frameLayout = new QVBoxLayout(frame_);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_, 1);
  auto* buttons = new QVBoxLayout;
  ok_ = new PushBtn(QStringLiteral("OK"), Body());
  auto* cancel = new PushBtn(QStringLiteral("Anuluj"), Body());
  filter_ = new PushBtn(QStringLiteral("&Filtr"), Body());
  filter_->setCheckable(true);
  find_ = new PushBtn(QStringLiteral("&Szukaj..."), Body());
  findNext_ = new PushBtn(QStringLiteral("Szukaj dalej"), Body());
  SetCtrlId(ok_, IDOK);
  SetCtrlId(cancel, IDCANCEL);
  SetCtrlId(filter_, 2750);
  SetCtrlId(find_, 2747);
  SetCtrlId(findNext_, 2748);
  for (PushBtn* b : {ok_, cancel, filter_, find_, findNext_}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { OnCommand(IDOK); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCommand(IDCANCEL); });
  connect(filter_, &QPushButton::clicked, this, [this] { OnCommand(2750); });
  connect(find_, &QPushButton::clicked, this, [this] { OnCommand(2747); });
  connect(findNext_, &QPushButton::clicked, this, [this] { OnCommand(2748); });
}

bool CEmployeeLookup::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  if (!list_->Create("Pracownicy3", frame_, IDC_BROWSER, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  frame_->layout()->addWidget(list_);
  setTabOrder(frame_, list_);
  if (QLayout* l = Body()->layout()) l->activate();
  QResizeEvent sized(list_->size(), list_->size());
  QCoreApplication::sendEvent(list_, &sized);
  list_->onCaptionChanged = [this] { setWindowTitle(Q(list_->GetCaption())); };
  setWindowTitle(Q(list_->GetCaption()));
  list_->Show();
  UpdateButtons();
  list_->setFocus();
  return false;
}

void CEmployeeLookup::UpdateButtons() {
  const bool rows = list_->Rows().ShownCount() > 0;
  const bool on = list_->Rows().Filter().on;
  ok_->setEnabled(rows);
  find_->setEnabled(rows);
  findNext_->setEnabled(rows);
  filter_->setChecked(on);
  filter_->setEnabled(rows || on);
}

void CEmployeeLookup::OnCommand(int id) {
  switch (id) {
    case 2750:
      list_->ToggleFilter();
      UpdateButtons();
      return;
    case 2747:
      list_->Find();
      findNext_->setFocus();
      return;
    case 2748:
      list_->FindNext();
      return;
    default:
      Base0Dlg::OnCommand(id);
  }
}

void CEmployeeLookup::OnOK() { list_->EditCurrent(); }

bool PickEmployee(std::int32_t firmId, const std::string& firmName, EeListRow* chosen, QWidget* parent) {
  CEmployeeLookup dlg(firmId, firmName, parent);
  if (dlg.DoModal() != IDOK) return false;
  if (chosen) *chosen = dlg.Chosen();
  return true;
}
