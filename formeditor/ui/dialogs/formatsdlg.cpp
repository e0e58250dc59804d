#include "formeditor/ui/dialogs/formatsdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/document/fieldedit.h"
#include "formeditor/document/formtext.h"
#include "formeditor/ui/dialogs/formatcontrols.h"
#include "formeditor/ui/dialogs/namedialogs.h"

namespace dravel {

namespace {

// The format selected when the dialog was last closed, for the whole run.
std::string& RememberedName() {
  static std::string name;
  return name;
}

}  // namespace

CFormatsDlg::~CFormatsDlg() = default;

CFormatsDlg::CFormatsDlg(CDravDoc& doc, QWidget* parent)
    : EditorDlg(107, QStringLiteral("Formaty"), parent), doc_(doc) {
  auto* grid = new QGridLayout(Body());
  names_ = new QListWidget(Body());
  names_->setSortingEnabled(true);
  grid->addWidget(LabelFor(QStringLiteral("Nazwa &formatu"), names_, 132), 0, 0);
  grid->addWidget(names_, 1, 0, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Pola"), Body()), 0, 1);
  fields_ = new QListWidget(Body());
  fields_->setSortingEnabled(true);
  SetCtrlId(fields_, 133);
  grid->addWidget(fields_, 1, 1, 4, 1);

  auto* values = new QVBoxLayout;
  macro_ = new QLineEdit(Body());
  values->addWidget(LabelFor(QStringLiteral("&Makro:"), macro_, 113));
  values->addWidget(macro_);
  format_ = std::make_unique<FormatControls>(Body(), Body());
  values->addWidget(format_->widthBox);
  values->addWidget(format_->alignBox);
  for (QRadioButton* r : format_->align) connect(r, &QRadioButton::clicked, this, [this] { Store(); });
  for (QCheckBox* c : {format_->bold, format_->italic, format_->underline}) {
    values->addWidget(c);
    connect(c, &QCheckBox::clicked, this, [this] { Store(); });
  }
  grid->addLayout(values, 0, 2, 5, 1);
  // The lists take the height the value column needs; their labels stay on top.
  grid->setRowStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  new_ = new PushBtn(QStringLiteral("&Nowy"), Body());
  rename_ = new PushBtn(QStringLiteral("&Zmień nazwę"), Body());
  delete_ = new PushBtn(QStringLiteral("&Usuń"), Body());
  SetCtrlId(new_, 4);
  SetCtrlId(rename_, 5);
  SetCtrlId(delete_, 3);
  for (QPushButton* b : {new_, rename_, delete_}) buttons->addWidget(b);
  grid->addLayout(buttons, 5, 0, 1, 2);
  auto* close = new QVBoxLayout;
  AddOkCancel(close, QStringLiteral("Zamknij"), QString());
  grid->addLayout(close, 5, 2);

  connect(new_, &QPushButton::clicked, this, [this] { NewFormat(); });
  connect(rename_, &QPushButton::clicked, this, [this] { RenameFormat(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteFormat(); });
  connect(names_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(names_, &QListWidget::itemDoubleClicked, this, [this] { RenameFormat(); });
  connect(macro_, &QLineEdit::textEdited, this, [this] { Store(); });
  connect(format_->width, &CNumEdit::changed, this, [this] { WidthEdited(); });
}

std::string CFormatsDlg::Selected() const {
  const QListWidgetItem* item = names_->currentItem();
  return item ? item->text().toStdString() : std::string();
}

bool CFormatsDlg::OnInitDialog() {
  EditorDlg::OnInitDialog();
  FillList(doc_.form.formats.Lookup(RememberedName()) ? RememberedName() : std::string());
  return true;
}

void CFormatsDlg::FillList(const std::string& select) {
  loading_ = true;
  names_->clear();
  for (const auto& item : doc_.form.formats.Items()) names_->addItem(Q(item.first));
  loading_ = false;
  if (names_->count() == 0) return;
  const QList<QListWidgetItem*> found = names_->findItems(Q(select), Qt::MatchExactly);
  names_->setCurrentItem(found.isEmpty() || select.empty() ? names_->item(0) : found.front());
  ShowSelected();
}

void CFormatsDlg::ShowSelected() {
  if (loading_) return;
  const std::string name = Selected();
  const CFieldFormat* f = doc_.form.formats.Lookup(name);
  fields_->clear();
  bool used = false;
  for (const CField& field : doc_.Fields()) {
    if (field.formatName != name) continue;
    fields_->addItem(Q(field.identifier));
    used = true;
  }
  const bool builtIn = name == CFieldFormatMap::kDefaultName;
  delete_->setEnabled(f && !used && !builtIn);
  rename_->setEnabled(f && !builtIn);
  if (!f) return;
  loading_ = true;
  format_->Show(*f);
  macro_->setText(Q(f->macro));
  loading_ = false;
}

void CFormatsDlg::Store() {
  if (loading_) return;
  const std::string name = Selected();
  CFieldFormat* f = doc_.form.formats.Lookup(name);
  if (!f) return;
  CFieldFormat next = *f;
  const std::string macro = macro_->text().toStdString();
  // Only what a form file can hold reaches the format.
  if (macro.find_first_not_of("avx") == std::string::npos) next.macro = macro;
  format_->TakeFace(next);
  next.widthPercent =
      static_cast<unsigned char>(std::clamp(format_->WidthPercent(), kMinWidthPercent, kMaxWidthPercent));
  if (const int alignment = format_->Alignment(); alignment >= 0) next.alignment = alignment;
  if (!FormatLineFits(name, next)) {
    MsgBox(kLineTooLongMessage);
    loading_ = true;
    macro_->setText(Q(f->macro));
    loading_ = false;
    return;
  }
  *f = next;
  changed_ = true;
  doc_.SetModifiedFlag();
}

void CFormatsDlg::WidthEdited() {
  if (loading_) return;
  format_->ShowPitchOfWidth();
  Store();
}

void CFormatsDlg::NewFormat() {
  CAddFrmDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  if (doc_.form.formats.Lookup(dlg.name)) {
    MsgBox("Podany format został już zdefiniowany");
    FillList(dlg.name);
    return;
  }
  if (!FormatLineFits(dlg.name, CFieldFormat{})) {
    MsgBox(kLineTooLongMessage);
    return;
  }
  doc_.form.formats.SetAt(dlg.name, CFieldFormat{});
  changed_ = true;
  doc_.SetModifiedFlag();
  FillList(dlg.name);
}

void CFormatsDlg::RenameFormat() {
  const std::string old = Selected();
  const CFieldFormat* format = doc_.form.formats.Lookup(old);
  if (!format || old == CFieldFormatMap::kDefaultName) return;
  CAddFrmDlg dlg(this);
  dlg.name = old;
  if (dlg.DoModal() != IDOK || dlg.name == old) return;
  const std::string& renamed = dlg.name;
  // Every line the new name lands in must still fit in the file.
  bool fits = FormatLineFits(renamed, *format);
  for (const CField& f : doc_.Fields()) {
    if (f.formatName != old) continue;
    CField renamedField = f;
    renamedField.formatName = renamed;
    fits = fits && FieldLineFits(renamedField);
  }
  if (!fits) {
    MsgBox(kLineTooLongMessage);
    return;
  }
  if (doc_.form.formats.Lookup(renamed)) {
    if (MsgBox(FormatString("Format '%1' już istnieje. Czy nadać wszystkim polom z formatem '%2' format '%1'?",
                            {renamed, old}),
               MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
  } else {
    doc_.form.formats.SetAt(renamed, *format);
  }
  doc_.form.formats.RemoveKey(old);
  for (CField& f : doc_.Fields()) {
    if (f.formatName == old) f.formatName = renamed;
  }
  changed_ = true;
  doc_.SetModifiedFlag();
  FillList(renamed);
}

void CFormatsDlg::DeleteFormat() {
  const std::string name = Selected();
  if (name.empty() || name == CFieldFormatMap::kDefaultName) return;
  doc_.form.formats.RemoveKey(name);
  changed_ = true;
  doc_.SetModifiedFlag();
  FillList(std::string());
}

void CFormatsDlg::OnOK() {
  RememberedName() = Selected();
  EditorDlg::OnOK();
}

}  // namespace dravel
