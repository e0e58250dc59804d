/*
 * Shows one row per matching path, in the order given, so that the current row doubles as the
 * index the caller uses. The dialog changes nothing itself: it ends with one of three results, and
 * the caller then reads Selected() and acts on its own path. The choose button's enabled state,
 * kept current by UpdateChoose, also decides whether activating a row may accept.
 */
#include "classbrowse/ui/resultsdlg.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStyle>

#include "classbrowse/ui/browsetexts.h"
#include "classbrowse/ui/codelistbox.h"

namespace classbrowse {

// Both the tree and the results are held by reference and read again in OnInitDialog, so they must
// outlive the dialog; a temporary vector would dangle.
ResultsDlg::ResultsDlg(const ClassTree& tree, const QString& caption, const std::vector<std::vector<Node>>& results,
                       bool chooseMode, QWidget* parent)
    : Base0Dlg(QSize(420, 240), parent), tree_(tree), results_(results), choose_(chooseMode) {
  setWindowTitle(caption);
  list_ = new ResultLBox(tree, this);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* help = new QPushButton(Utf8("Pomoc"), this);
  chooseButton_ = new QPushButton(Utf8("&Wybierz"), this);
  auto* goTo = new QPushButton(Utf8("Prze&jdź do"), this);
  auto* cancel = new QPushButton(Utf8("Anuluj"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(chooseButton_);
  buttons->addWidget(goTo);
  buttons->addWidget(cancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(list_, 1);
  column->addLayout(buttons);
  connect(list_, &CodeListBox::activateRequested, this, &ResultsDlg::Activated);
  connect(list_, &QListWidget::currentRowChanged, this, &ResultsDlg::UpdateChoose);
  connect(chooseButton_, &QPushButton::clicked, this, &QDialog::accept);
  // kGoTo is 11, apart from QDialog's Rejected (0) and Accepted (1), so the caller can tell the
  // three endings apart.
  connect(goTo, &QPushButton::clicked, this, [this] { done(kGoTo); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    ShowMessage(this, tree_.layout(), QMessageBox::Information,
                Utf8("Lista pokazuje pozycje, w których opisie występuje szukany tekst.\n\n"
                               "\"Wybierz\": wybór symbolu zaznaczonej pozycji.\n"
                               "\"Przejdź do\": pokazanie pozycji na jej miejscu w klasyfikacji."));
  });
}

void ResultsDlg::OnInitDialog() {
  if (!choose_) chooseButton_->hide();
  list_->SetColumns(ResultListColumns(Units().cw, style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
  // back() requires that no path is empty.
  for (const std::vector<Node>& path : results_) list_->AddNode(path.back());
  list_->setCurrentRow(0);
  UpdateChoose();
  list_->setFocus();
}

int ResultsDlg::Selected() const { return list_->currentRow(); }

void ResultsDlg::UpdateChoose() {
  chooseButton_->setEnabled(choose_ && list_->currentRow() >= 0 && tree_.IsCode(list_->CurrentNode()));
}

void ResultsDlg::Activated() {
  // Without choose mode, activating a row shows the match in the main dialog. In choose mode it
  // chooses, and on a heading, where the button is disabled, it does nothing.
  if (!choose_)
    done(kGoTo);
  else if (chooseButton_->isEnabled())
    accept();
}

}  // namespace classbrowse
