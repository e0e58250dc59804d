/*
 * Asks for a description fragment or a symbol, keeping the last kind and one text per kind in a
 * static that outlives each dialog. Choosing a kind loads its text and length limits; each edit is
 * capitalised, stored back and measured to enable OK.
 */
#include "classbrowse/ui/finddlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "classbrowse/ui/browsetexts.h"

namespace classbrowse {
namespace {

struct FindState {
  int kind = FindDlg::kDescription;
  QString text[2];
};

FindState& State() {
  static FindState state;
  return state;
}

int MaxLength(int kind) { return kind == FindDlg::kSymbol ? 10 : 30; }
int MinLength(int kind) { return kind == FindDlg::kSymbol ? 2 : 3; }

}  // namespace

void ResetFindDlgState() { State() = FindState{}; }

FindDlg::FindDlg(QWidget* parent) : Base0Dlg(QSize(240, 54), parent) {
  setWindowTitle(Utf8("Szukaj"));
  kind_ = new QComboBox(this);
  kind_->addItems({Utf8("fragment opisu"), Utf8("symbol")});
  edit_ = new QLineEdit(this);
  ok_ = new QPushButton(Utf8("OK"), this);
  ok_->setDefault(true);
  auto* cancel = new QPushButton(Utf8("Anuluj"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(kind_);
  row->addWidget(new QLabel(Utf8(":"), this));
  row->addWidget(edit_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(row);
  column->addStretch(1);
  column->addLayout(buttons);
  connect(kind_, &QComboBox::currentIndexChanged, this, &FindDlg::KindChanged);
  connect(edit_, &QLineEdit::textChanged, this, &FindDlg::Edited);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDlg::OnInitDialog() {
  const int kind = State().kind;
  kind_->setCurrentIndex(kind);
  // setCurrentIndex emits nothing when the index is already current, as 0 is in a new dialog, so
  // the text is loaded by hand.
  KindChanged(kind);
  edit_->setFocus();
}

FindDlg::SearchKind FindDlg::Kind() const { return kind_->currentIndex() == kSymbol ? kSymbol : kDescription; }

std::string FindDlg::Text() const { return edit_->text().toStdString(); }

void FindDlg::KindChanged(int kind) {
  State().kind = kind;
  // Copied before setMaxLength, which cuts a longer text and so sets off Edited under the new
  // kind: a 15-character description would be cut to 10 and stored as the symbol. setText then
  // puts the copy back.
  const QString text = State().text[kind == kSymbol ? 1 : 0];
  edit_->setMaxLength(MaxLength(kind));
  edit_->setText(text);
  edit_->selectAll();
  // setText tells nothing when the text stays the same.
  ok_->setEnabled(edit_->text().size() >= MinLength(kind));
}

void FindDlg::Edited(const QString& text) {
  // The edit takes only capitals.
  const QString upper = text.toUpper();
  // setText runs Edited again with the capitals, and that call does the storing. Capitals can
  // outnumber the letters typed (ß gives SS), hence the cut; setText also moves the cursor to the
  // end, so it is put back.
  if (upper != text) {
    const int at = edit_->cursorPosition();
    edit_->setText(upper.left(edit_->maxLength()));
    edit_->setCursorPosition(qMin(at, edit_->text().size()));
    return;
  }
  const int kind = Kind();
  State().text[kind] = text;
  ok_->setEnabled(text.size() >= MinLength(kind));
}

}  // namespace classbrowse
