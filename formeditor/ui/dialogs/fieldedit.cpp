/*
 * Edits one field of a form together with the named format it uses. SetField must come before the
 * run; OnInitDialog then loads the field and a private copy of the form's formats, and the
 * controls' signals keep the preview in step. Nothing reaches the document until OnOK has passed
 * all its checks, after which the formats and the field are stored together. formatName_ remembers
 * which format the dialog's values started from, and OnOK needs it to tell a changed format from
 * another or a new one.
 */
#include "formeditor/ui/dialogs/fieldedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "docgen/forms/fieldmask.h"
#include "docgen/forms/formfile.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/document/fieldedit.h"
#include "formeditor/document/formtext.h"
#include "formeditor/ui/dialogs/formatcontrols.h"
#include "formeditor/ui/view/fieldfont.h"
#include "formeditor/view/geometry.h"

namespace dravel {

// Deleting through the unique_ptr needs the complete FormatControls type, which is included here.
CFieldEdit::~CFieldEdit() = default;

CFieldEdit::CFieldEdit(QWidget* parent) : EditorDlg(105, QStringLiteral("Charakterystyka pola"), parent) {
  auto* box = new QVBoxLayout(Body());
  auto* grid = new QGridLayout;
  box->addLayout(grid);
  grid->addWidget(new QLabel(QStringLiteral("Identyfikator:"), Body()), 0, 0);
  identifierLabel_ = new QLabel(Body());
  SetCtrlId(identifierLabel_, 102);
  grid->addWidget(identifierLabel_, 0, 1, 1, 3);
  formatCombo_ = new QComboBox(Body());
  formatCombo_->setEditable(true);
  formatCombo_->setInsertPolicy(QComboBox::NoInsert);
  text_ = new QLineEdit(Body());
  macro_ = new QLineEdit(Body());
  const struct {
    const char* label;
    QWidget* control;
    int id;
  } rows[] = {{"&Format:", formatCombo_, 124}, {"&Tekst:", text_, 112}, {"&Makro:", macro_, 113}};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(LabelFor(QString::fromUtf8(rows[i].label), rows[i].control, rows[i].id), i + 1, 0);
    grid->addWidget(rows[i].control, i + 1, 1, 1, 3);
  }

  auto* faceBox = new QGroupBox(QStringLiteral("Czcionka"), Body());
  format_ = std::make_unique<FormatControls>(Body(), faceBox);
  // Alignment also changes the text, since the mask is applied differently for right alignment.
  for (int i = 0; i < 3; ++i) {
    connect(format_->align[i], &QRadioButton::clicked, this, [this] {
      RefreshPreviewAlignment();
      RefreshPreviewText();
    });
  }
  auto* faceLayout = new QVBoxLayout(faceBox);
  for (QCheckBox* c : {format_->bold, format_->italic, format_->underline}) {
    faceLayout->addWidget(c);
    connect(c, &QCheckBox::clicked, this, [this] { RefreshPreviewFont(); });
  }
  auto* groups = new QHBoxLayout;
  groups->addWidget(format_->widthBox);
  groups->addWidget(format_->alignBox);
  groups->addWidget(faceBox);
  box->addLayout(groups);

  auto* place = new QGridLayout;
  x_ = UnsignedNumEdit(3, 1, 114, Body());
  y_ = UnsignedNumEdit(3, 1, 115, Body());
  width_ = UnsignedNumEdit(4, 1, 116, Body());
  const char* placeLabels[] = {"&X:", "&Y:", "&Szerokość:"};
  CNumEdit* placeEdits[] = {x_, y_, width_};
  // LabelFor sets the ids once more, so 114 + i has to agree with the ids given to the three edits
  // above.
  for (int i = 0; i < 3; ++i) {
    place->addWidget(LabelFor(QString::fromUtf8(placeLabels[i]), placeEdits[i], 114 + i), 0, i * 3);
    place->addWidget(placeEdits[i], 0, i * 3 + 1);
    place->addWidget(new QLabel(QStringLiteral("mm"), Body()), 0, i * 3 + 2);
  }
  active_ = new QCheckBox(QStringLiteral("Czynn&e"), Body());
  SetCtrlId(active_, 126);
  place->addWidget(active_, 0, 9);
  box->addLayout(place);

  box->addWidget(new QLabel(QStringLiteral("Podgląd pola:"), Body()));
  preview_ = new QLabel(Body());
  SetCtrlId(preview_, 135);
  preview_->setAutoFillBackground(true);
  QPalette colours = preview_->palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, Qt::black);
  preview_->setPalette(colours);
  preview_->setMinimumHeight(DialogUnits::Of(font()).Y(20));
  box->addWidget(preview_);

  auto* buttons = new QHBoxLayout;
  auto* remove = new PushBtn(QStringLiteral("&Usuń format"), Body());
  SetCtrlId(remove, 3);
  buttons->addWidget(remove);
  box->addLayout(buttons);
  AddOkCancel(buttons);
  connect(remove, &QPushButton::clicked, this, [this] { DeleteFormat(); });

  // Names are kept in lower case. Setting the text raises this signal again, but the second time
  // nothing differs and it ends: "Abc" becomes "abc" and stays.
  connect(formatCombo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    const QString lower = text.toLower();
    if (lower != text) formatCombo_->setEditText(lower);
  });
  // Choosing an entry loads its values and makes it the starting format; merely typing a name
  // changes neither.
  connect(formatCombo_, &QComboBox::activated, this, [this](int index) {
    const std::string name = S(formatCombo_->itemText(index));
    if (const CFieldFormat* format = formats_.Lookup(name)) {
      formatName_ = name;
      LoadFormat(*format);
    }
  });
  connect(macro_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString lower = text.toLower();
    if (lower != text) macro_->setText(lower);
    RefreshPreviewText();
  });
  connect(text_, &QLineEdit::textChanged, this, [this] { RefreshPreviewText(); });
  connect(format_->width, &CNumEdit::changed, this, [this] { WidthChanged(); });
}

// The document is held by pointer and must outlive the dialog. The identifier must belong to one
// of its fields, since OnInitDialog and OnOK use the found field without a test.
void CFieldEdit::SetField(CDravDoc& doc, const std::string& identifier, IdentifierCheck check) {
  doc_ = &doc;
  identifier_ = identifier;
  check_ = std::move(check);
}

bool CFieldEdit::OnInitDialog() {
  EditorDlg::OnInitDialog();
  const CField& field = *doc_->FindField(identifier_);
  // A copy, so that deleting a format is undone by Cancel.
  formats_ = doc_->form.formats;
  formatName_ = field.formatName;
  // Must be set before LoadFormat, which builds the preview font from it. If Y(72) gives 720 the
  // scale is 254.
  previewScale_ = MulDiv(DialogUnits::Of(font()).Y(72), 254, 720);
  x_->SetText(Q(FormatTenths(field.x)));
  y_->SetText(Q(FormatTenths(field.y)));
  width_->SetText(Q(FormatTenths(field.width)));
  identifierLabel_->setText(Q(field.identifier));
  active_->setChecked(field.active);
  text_->setText(Q(field.text));
  FillFormatList();
  formatCombo_->setEditText(Q(field.formatName));
  // A field naming an unknown format leaves the format controls as they were.
  if (const CFieldFormat* format = formats_.Lookup(field.formatName)) LoadFormat(*format);
  return true;
}

// Clearing and refilling the combo would change its edit text, so the text is put aside and
// restored. Signals are blocked meanwhile, so the lower-case handler does not see the passing
// values.
void CFieldEdit::FillFormatList() {
  formatCombo_->blockSignals(true);
  const QString text = formatCombo_->currentText();
  formatCombo_->clear();
  QStringList names;
  for (const auto& item : formats_.Items()) names << Q(item.first);
  names.sort();
  formatCombo_->addItems(names);
  formatCombo_->setEditText(text);
  formatCombo_->blockSignals(false);
}

void CFieldEdit::LoadFormat(const CFieldFormat& format) {
  format_->Show(format);
  macro_->setText(Q(format.macro));
  RefreshPreviewAlignment();
  RefreshPreviewFont();
  // Needed even after the macro was set: an unchanged macro sends no signal, yet the alignment may
  // have changed.
  RefreshPreviewText();
}

// Collects the controls' values without judging them. The width is clamped to the permitted range
// here, so OnOK has to test the typed width separately.
CFieldFormat CFieldEdit::DialogFormat() const {
  CFieldFormat f;
  f.widthPercent =
      static_cast<unsigned char>(std::clamp(format_->WidthPercent(), kMinWidthPercent, kMaxWidthPercent));
  const int alignment = format_->Alignment();
  // No alignment button checked counts as 2, right alignment.
  f.alignment = alignment < 0 ? 2 : alignment;
  format_->TakeFace(f);
  f.macro = S(macro_->text());
  return f;
}

// Only the preview gets the masked text; the field's own text is stored as typed.
void CFieldEdit::RefreshPreviewText() {
  preview_->setText(Q(ApplyFieldMask(S(text_->text()), S(macro_->text()), format_->Alignment() == 2)));
}

void CFieldEdit::RefreshPreviewAlignment() {
  const int alignment = format_->Alignment();
  const Qt::Alignment h = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
  preview_->setAlignment(h | Qt::AlignVCenter);
}

void CFieldEdit::RefreshPreviewFont() {
  // The controls can signal before SetField has given a document, and the font depends on the
  // form's settings.
  if (!doc_) return;
  // While a width is being typed it may be out of range for a moment; the clamp keeps the font
  // usable.
  const int percent = std::clamp(format_->WidthPercent(), kMinWidthPercent, kMaxWidthPercent);
  preview_->setFont(CreateFieldFont(doc_->form.proportional, doc_->form.pointSize, percent, previewScale_,
                                    format_->bold->isChecked(), format_->italic->isChecked(),
                                    format_->underline->isChecked()));
}

void CFieldEdit::WidthChanged() {
  format_->ShowPitchOfWidth();
  RefreshPreviewFont();
}

// Removes the format named in the combo from the dialog's copy. The default format and formats
// used by other fields are refused; a name that is not in the copy just clears the edit.
// Afterwards the default is the starting format and the name is empty, so OK is refused until a
// name is entered.
void CFieldEdit::DeleteFormat() {
  const std::string name = S(formatCombo_->currentText());
  if (name == CFieldFormatMap::kDefaultName) {
    MsgBox(FormatString("Nie można usunąć formatu '%1'", {name}));
    return;
  }
  if (formats_.Lookup(name)) {
    for (const CField& f : doc_->Fields()) {
      // The edited field itself does not count as a user, because it must be given another format
      // name before OK.
      if (f.identifier != identifier_ && f.formatName == name) {
        MessageBeep();
        MsgBox("Nie można usunąć bieżącego formatu gdyż istnieją pola z nim związane");
        return;
      }
    }
    // In the dialog's copy: the form loses the format only with OK.
    formats_.RemoveKey(name);
    FillFormatList();
  }
  formatCombo_->setEditText(QString());
  formatName_ = CFieldFormatMap::kDefaultName;
  formatCombo_->setFocus();
}

bool CFieldEdit::Refuse(QWidget* control, const std::string& message, bool beep) {
  if (beep) MessageBeep();
  control->setFocus();
  MsgBox(message);
  return false;
}

// Checks run one by one, and the first failure shows its message, moves the focus and returns with
// the dialog still open. All of them come before the first write, so a refused OK leaves the
// document untouched.
void CFieldEdit::OnOK() {
  const std::string macro = S(macro_->text());
  // An empty macro passes and so does "aax", while "ab" is stopped by the "b". Capitals need no
  // test, as the edit has already lowered them.
  if (macro.find_first_not_of("axv") != std::string::npos) {
    Refuse(macro_, "Niepoprawny znak w makrze");
    return;
  }
  const std::string typed = S(formatCombo_->currentText());
  if (typed.empty()) {
    Refuse(formatCombo_, "To pole nie może być puste");
    return;
  }
  // at(0) relies on the test for an empty name above.
  if (!formatCombo_->currentText().at(0).isLetter()) {
    MessageBeep();
    MsgBox("Pierwszy znak w nazwie powinien być literą");
    formatCombo_->setFocus();
    // Selects the offending first character so that typing replaces it.
    if (formatCombo_->lineEdit()) formatCombo_->lineEdit()->setSelection(0, 1);
    return;
  }
  if (const std::string why = CheckFormText(typed); !why.empty()) {
    Refuse(formatCombo_, why);
    return;
  }
  FieldEditValues v;
  v.format = DialogFormat();
  switch (DecideFormat(formats_, formatName_, typed, v.format)) {
    case FormatDecision::Keep:
      // Another format named without a change of the values: the field takes
      // it as it is, and the other fields of that format keep their look.
      v.format = *formats_.Lookup(typed);
      break;
    case FormatDecision::AddNew:
      break;
    case FormatDecision::NameTaken:
      Refuse(formatCombo_, FormatString("Format o nazwie '%1' już istnieje", {typed}));
      return;
    case FormatDecision::Ask:
      // Yes means a new format is wanted: the name is cleared and the dialog waits for another
      // one. Any other answer leads to the second question, where only Yes goes on to change the
      // format for every field that uses it.
      if (MsgBox("Czy dodać nowy format?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        formatCombo_->setEditText(QString());
        formatCombo_->setFocus();
        return;
      }
      if (MsgBox("Zmiana formatu zmieni wszystkie pola posiadające ten format\nCzy kontynuować?",
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
      break;
  }
  v.formatName = typed;
  v.active = active_->isChecked();
  v.text = S(text_->text());
  if (const std::string why = CheckFormText(v.text); !why.empty()) {
    Refuse(text_, why);
    return;
  }
  // Tests the width as typed, not the clamped one in v.format; otherwise a value out of range
  // would be stored silently as the nearest limit.
  const int percent = format_->WidthPercent();
  if (percent < kMinWidthPercent || percent > kMaxWidthPercent) {
    Refuse(format_->width, FormatString("Szerokość czcionki nie może być mniejsza niż %1% ani większa niż %2%",
                                       {std::to_string(kMinWidthPercent), std::to_string(kMaxWidthPercent)}));
    return;
  }
  // The caller's check is optional; when given, it can still refuse the field.
  if (check_ && !check_(identifier_)) {
    identifierLabel_->setFocus();
    return;
  }
  v.x = ParseTenths(S(x_->GetRawText()));
  v.y = ParseTenths(S(y_->GetRawText()));
  if (v.y > kPageBottom) {
    Refuse(y_, "Za duża wartość \"y\"");
    return;
  }
  v.width = ParseTenths(S(width_->GetRawText()));
  // The right edge is what counts: x 1500 with width 700 is tested as 2200.
  if (v.x + v.width > kPageRight) {
    Refuse(width_, "Za duża szerokość pola");
    return;
  }
  // The new values go into a copy first, so the length of the field's line can be tested while the
  // document still holds the old field.
  CField field = *doc_->FindField(identifier_);
  field.text = v.text;
  field.formatName = v.formatName;
  field.x = v.x;
  field.y = v.y;
  field.width = v.width;
  field.active = v.active;
  if (!FormatLineFits(v.formatName, v.format)) {
    Refuse(formatCombo_, kLineTooLongMessage);
    return;
  }
  if (!FieldLineFits(field)) {
    Refuse(text_, kLineTooLongMessage);
    return;
  }
  // This order matters. The assignment replaces all the form's formats, bringing in any deletions,
  // and v.format is not among them; done second, it would overwrite what StoreFieldEdit puts
  // there.
  doc_->form.formats = formats_;
  StoreFieldEdit(doc_->form, *doc_->FindField(identifier_), v);
  EditorDlg::OnOK();
}

}  // namespace dravel
