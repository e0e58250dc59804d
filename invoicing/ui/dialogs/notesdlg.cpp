#include "invoicing/ui/dialogs/notesdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "invoicing/model/invnotes.h"

namespace dao = platform::dao;

namespace {

constexpr unsigned kNotesAccel = 3;
constexpr int kNoteAdd = 40980, kNoteEdit = 40981, kNoteDelete = 40982, kNoteFind = 40960, kNoteFindNext = 40961;

void RegisterNotesKeys() {
  static const bool done = [] {
    RegisterAcceleratorTable(kNotesAccel, {{QKeySequence(Qt::CTRL | Qt::Key_D), kNoteAdd},
                                           {QKeySequence(Qt::CTRL | Qt::Key_Return), kNoteEdit},
                                           {QKeySequence(Qt::Key_Delete), kNoteDelete},
                                           {QKeySequence(Qt::CTRL | Qt::Key_F), kNoteFind},
                                           {QKeySequence(Qt::SHIFT | Qt::Key_F4), kNoteFindNext}});
    return true;
  }();
  (void)done;
}

QString CaptionOf(const std::string& category) {
  if (category == "c") return QStringLiteral("Uwagi do korekt");
  if (category == "zw0") return QStringLiteral("Podstawy prawne zwolnienia - przepisy ustawy o VAT");
  if (category == "zw1") return QStringLiteral("Podstawy prawne zwolnienia - przepisy dyrektywy 2006/112/WE");
  if (category == "zw2") return QStringLiteral("Inne podstawy prawne zwolnienia");
  return QStringLiteral("Uwagi do faktur");
}

}  // namespace

// --- InvNotesBro ---

InvNotesBro::InvNotesBro(dao::CdbDatabase& db, std::string category, std::string current)
    : db_(db), category_(std::move(category)), current_(std::move(current)) {}

InvNotesBro::~InvNotesBro() = default;

bool InvNotesBro::OnCreate() {
  try {
    rs_ = db_.OpenRecordset("InvNotes", dao::dbOpenTable);
    rs_.SetIndex("note");
    opened_ = true;
    if (!(rs_.GetBOF() && rs_.GetEOF()) && !current_.empty()) {
      rs_.Seek("=", {dao::Variant(category_), dao::Variant(false), dao::Variant(current_)});
      if (rs_.GetNoMatch()) {
        rs_.Seek("<=", {dao::Variant(category_), dao::Variant(true), dao::Variant(current_)});
        if (rs_.GetNoMatch() || !SameCategory()) rs_.MoveFirst();
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  AdoptColumn(std::make_unique<FnCheckColumn>([this] { return isDefault_; }), 1, "Domyślna?", 44, 0);
  AdoptColumn(std::make_unique<FnColumn>([this] { return text_; }), 2,
              IsLegalBasisCategory(category_) ? "Podstawa prawna" : "Uwaga", 400, 0);
  return CBrowser2::OnCreate();
}

bool InvNotesBro::SameCategory() {
  std::string cat;
  ReadFieldString(rs_, "cat", &cat);
  return cat == category_;
}

bool InvNotesBro::GoFirst() {
  if (!opened_) return false;
  try {
    rs_.Seek(">=", {dao::Variant(category_)});
    noMatch_ = rs_.GetNoMatch();
    return !noMatch_ && SameCategory();
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool InvNotesBro::GoLast() {
  if (!opened_) return false;
  try {
    rs_.Seek("<", {dao::Variant(category_ + " ")});
    noMatch_ = rs_.GetNoMatch();
    return !noMatch_ && SameCategory();
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool InvNotesBro::GoNext() {
  return opened_ && !noMatch_ && StepWithin(rs_, true, [this] { return SameCategory(); });
}

bool InvNotesBro::GoPrev() {
  return opened_ && !noMatch_ && StepWithin(rs_, false, [this] { return SameCategory(); });
}

bool InvNotesBro::IsPositionValid() {
  if (!opened_) return false;
  try {
    if (rs_.GetBOF() && rs_.GetEOF()) return false;
    if (rs_.GetEOF()) return GoLast();
    if (rs_.GetBOF() || noMatch_) return GoFirst();
    std::string cat;
    ReadFieldString(rs_, "cat", &cat);
    if (cat < category_) return GoFirst();
    if (cat > category_) return GoLast();
    return true;
  } catch (const dao::CdbException& e) {
    if (e.Number() != dao::err::kNoCurrentRecord) ShowDaoError(e);
    return false;
  }
}

void InvNotesBro::FetchRow() {
  try {
    std::uint8_t optional = 0;
    ReadFieldBool(rs_, "optional", &optional);
    isDefault_ = optional == 0;
    ReadFieldString(rs_, "note1", &text_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void InvNotesBro::EditCurrent() {
  if (onChoose) onChoose();
}

void InvNotesBro::RefillAt(const std::string& text, bool isDefault) {
  try {
    if (!text.empty()) {
      rs_.Seek("=", {dao::Variant(category_), dao::Variant(!isDefault), dao::Variant(text)});
      noMatch_ = false;
    }
  } catch (const dao::CdbException&) {
  }
  hasRows_ = false;
  Refill();
  if (GetCapacity() < 1) {
    hasRows_ = IsPositionValid();
    if (hasRows_) FetchRow();
  }
}

// --- InvNotesBroDlg ---

InvNotesBroDlg::InvNotesBroDlg(dao::CdbDatabase& db, std::string category, std::string current, QWidget* parent)
    : CAccelDialog(kTemplateId, parent, (RegisterNotesKeys(), kNotesAccel)),
      db_(db),
      category_(std::move(category)),
      current_(std::move(current)) {
  setWindowTitle(CaptionOf(category_));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  menu_ = new QMenuBar(Body());
  QMenu* ops = menu_->addMenu(QStringLiteral("&Operacje"));
  const std::pair<int, const char*> items[] = {{kNoteAdd, "&Dopisz...\tCtrl+D"}, {kNoteEdit, "&Edycja...\tCtrl+Enter"},
                                               {kNoteDelete, "&Usuń\tDel"},      {kNoteFind, "&Szukaj...\tCtrl+F"},
                                               {kNoteFindNext, "Szukaj dalej\tShift+F4"}, {1, "&Wybierz\tEnter"},
                                               {2, "&Anuluj\tEsc"}};
  for (const auto& [id, text] : items) {
    QAction* a = ops->addAction(QString::fromUtf8(text));
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
  }
  connect(ops, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
  layout->addWidget(menu_);
  browser_ = new InvNotesBro(db_, category_, current_);
  browser_->onChoose = [this] { Choose(); };
  Body()->setMinimumSize(560, 260);
}

InvNotesBroDlg::~InvNotesBroDlg() = default;

bool InvNotesBroDlg::OnInitDialog() {
  CAccelDialog::OnInitDialog();
  if (!browser_->Create("InvNotes", Body(), 1500, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  static_cast<QVBoxLayout*>(Body()->layout())->addWidget(browser_, 1);
  browser_->RefillAt({}, false);
  // Wide enough for the columns and the scroll bar.
  const int want = browser_->GetContentWidth() + browser_->verticalScrollBar()->sizeHint().width() + 2;
  if (want > browser_->width()) resize(std::min(width() + want - browser_->width(), 1200), height());
  browser_->setFocus();
  UpdateMenu();
  return false;
}

bool InvNotesBroDlg::IsEnabled(int id) const {
  switch (id) {
    case kNoteEdit:
    case kNoteDelete:
    case kNoteFind:
    case kNoteFindNext:
    case 1:
      return browser_ && browser_->HasRows();
    default:
      return true;
  }
}

void InvNotesBroDlg::UpdateMenu() {
  for (QAction* pull : menu_->actions())
    if (QMenu* m = pull->menu())
      for (QAction* a : m->actions()) a->setEnabled(IsEnabled(a->data().toInt()));
}

void InvNotesBroDlg::OnCommand(int id) {
  if (!IsEnabled(id)) return;
  switch (id) {
    case kNoteAdd:
      AddNote();
      break;
    case kNoteEdit:
      EditNote();
      break;
    case kNoteDelete:
      DeleteNote();
      break;
    case kNoteFind:
      browser_->Find();
      break;
    case kNoteFindNext:
      browser_->FindNext();
      break;
    case 1:
      Choose();
      break;
    case 2:
      EndDialog(IDCANCEL);
      break;
    default:
      CAccelDialog::OnCommand(id);
  }
  UpdateMenu();
}

void InvNotesBroDlg::AddNote() {
  InvNoteDlg dlg(category_, false, {}, this);
  if (dlg.DoModal() != IDOK) return;
  AddInvoiceNote(db_, category_, dlg.Text(), dlg.IsDefault());
  browser_->RefillAt(dlg.Text(), dlg.IsDefault());
}

void InvNotesBroDlg::EditNote() {
  const std::string oldText = browser_->CurrentText();
  const bool oldDefault = browser_->CurrentDefault();
  InvNoteDlg dlg(category_, oldDefault, oldText, this);
  if (dlg.DoModal() != IDOK) return;
  const bool done = EditInvoiceNote(db_, category_, oldText, oldDefault, dlg.Text(), dlg.IsDefault());
  browser_->RefillAt(done ? dlg.Text() : oldText, done ? dlg.IsDefault() : oldDefault);
}

void InvNotesBroDlg::DeleteNote() {
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  DeleteInvoiceNote(db_, category_, browser_->CurrentText(), browser_->CurrentDefault());
  browser_->RefillAt({}, false);
}

void InvNotesBroDlg::Choose() {
  if (!browser_->HasRows()) return;
  chosen_ = browser_->CurrentText();
  EndDialog(IDOK);
}

// --- InvNoteDlg ---

InvNoteDlg::InvNoteDlg(std::string category, bool isDefault, std::string text, QWidget* parent)
    : BaseDlg(IsLegalBasisCategory(category) ? 212 : 213, 3, parent),
      category_(std::move(category)),
      default_(isDefault),
      text_(std::move(text)) {
  const bool basis = IsLegalBasisCategory(category_);
  auto* grid = new QGridLayout(Body());
  QString caption = basis ? QStringLiteral("Podstawa prawna zwolnienia od podatku") : QStringLiteral("Uwaga do faktur");
  QString check = basis ? QStringLiteral("&Ta podstawa ma się podpowiadać po wybraniu zwolnienia")
                        : QStringLiteral("Ta uwaga ma się podpowiadać na &każdej fakturze");
  if (category_ == "c") caption = QStringLiteral("Uwaga do korekt");
  if (category_ == "zw0") {
    caption = QStringLiteral("Przepis ustawy o VAT");
    check = QStringLiteral("&Ten przepis ma się podpowiadać po wybraniu zwolnienia wg ustawy o VAT");
  } else if (category_ == "zw1") {
    caption = QStringLiteral("Przepis dyrektywy 2006/112/WE");
    check = QStringLiteral("&Ten przepis ma się podpowiadać po wybraniu zwolnienia wg dyrektywy 2006/112/WE");
  } else if (category_ == "zw2") {
    caption = QStringLiteral("Inna podstawa prawna");
    check = QStringLiteral("&Ta podstawa ma się podpowiadać po wybraniu zwolnienia wg innej podstawy prawnej");
  }
  setWindowTitle(caption);
  if (basis) {
    SetHelpId(212);
    basis_ = new QLineEdit(Body());
    basis_->setMaxLength(127);
    basis_->setMinimumWidth(420);
    SetCtrlId(basis_, 4811);
    grid->addWidget(basis_, 0, 0);
  } else {
    grid->addWidget(new QLabel(QStringLiteral("&Uwaga:"), Body()), 0, 0);
    notes_ = new QPlainTextEdit(Body());
    notes_->setMinimumSize(420, 90);
    SetCtrlId(notes_, 4811);
    grid->addWidget(notes_, 1, 0);
  }
  check_ = new CheckBox(check, true, Body());
  SetCtrlId(check_, 4491);
  grid->addWidget(check_, 2, 0);
}

InvNoteDlg::~InvNoteDlg() = default;

bool InvNoteDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  check_->SetCheck(default_ ? 1 : 0);
  if (basis_) {
    basis_->setText(Q(text_));
  } else {
    notes_->setPlainText(Q(text_).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).left(255));
    notes_->moveCursor(QTextCursor::End);
  }
  return result;
}

void InvNoteDlg::OnOK() {
  std::string message;
  const std::string typed = basis_ ? S(basis_->text()) : S(notes_->toPlainText().left(255));
  const std::string text = NormalizeNoteText(category_, typed, &message);
  if (text.empty()) {
    MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    if (basis_)
      basis_->setFocus();
    else
      notes_->setFocus();
    return;
  }
  text_ = text;
  default_ = check_->IsChecked();
  EndDialog(IDOK);
}

std::string ChooseInvoiceNote(dao::CdbDatabase& db, const std::string& category, const std::string& current,
                              QWidget* parent) {
  InvNotesBroDlg dlg(db, category, current, parent);
  if (dlg.DoModal() != IDOK) return {};
  return dlg.Chosen();
}
