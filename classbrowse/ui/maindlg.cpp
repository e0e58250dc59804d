/*
 * Walks the classification one level at a time. path_ holds the way from the root to the node
 * whose children are listed; each move, whether by key, button or search, changes path_ first and
 * then has Fill rebuild the list and the buttons from it. A choice leaves through code_ followed
 * by accept(). code_ also holds the starting code and the last symbol searched for, so it is a
 * choice only when the dialog ended with Accepted.
 */
#include "classbrowse/ui/maindlg.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <vector>

#include "classbrowse/search.h"
#include "classbrowse/ui/browsetexts.h"
#include "classbrowse/ui/codelistbox.h"
#include "classbrowse/ui/finddlg.h"
#include "classbrowse/ui/resultsdlg.h"

namespace classbrowse {

MainDlg::MainDlg(const ClassTree& tree, bool chooseMode, std::string code, QWidget* parent)
    : Base0Dlg(MainTemplate(tree.layout()), parent), tree_(tree), choose_(chooseMode), code_(std::move(code)) {
  setWindowTitle(MainCaption(tree.layout()));
  list_ = new NodeListBox(tree, this);
  list_->setVerticalScrollBarPolicy(tree.layout() == Layout::kCn2020 ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
  auto* search = new QPushButton(Utf8("&Szukaj..."), this);
  auto* help = new QPushButton(Utf8("Pomoc"), this);
  chooseButton_ = new QPushButton(Utf8("&Wybierz"), this);
  enter_ = new QPushButton(Utf8("We&jdź do"), this);
  cancel_ = new QPushButton(Utf8("Anuluj"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(search);
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(chooseButton_);
  buttons->addWidget(enter_);
  buttons->addWidget(cancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(list_, 1);
  column->addLayout(buttons);

  connect(list_, &CodeListBox::activateRequested, this, &MainDlg::Activate);
  connect(list_, &NodeListBox::levelUpRequested, this, &MainDlg::LevelUp);
  connect(list_, &NodeListBox::topRequested, this, &MainDlg::GoTop);
  connect(list_, &QListWidget::currentRowChanged, this, &MainDlg::UpdateButtons);
  connect(chooseButton_, &QPushButton::clicked, this, &MainDlg::Choose);
  connect(enter_, &QPushButton::clicked, this, [this] {
    list_->setFocus();
    Activate();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(search, &QPushButton::clicked, this, &MainDlg::Search);
  connect(help, &QPushButton::clicked, this, &MainDlg::Help);
}

void MainDlg::OnInitDialog() {
  list_->SetColumns(MainListColumns(tree_.layout(), Units().cw, style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
  path_.Reset();
  Node select = 0;
  // Outside choose mode a starting code is ignored: the list opens at the top level and notFound_
  // stays false, so no warning follows.
  if (choose_ && !code_.empty()) select = LocateFromRoot(code_, notFound_);
  if (!choose_) {
    chooseButton_->hide();
    cancel_->setText(Utf8("Zamknij"));
  }
  Fill(select);
  list_->setFocus();
}

void MainDlg::showEvent(QShowEvent* event) {
  Base0Dlg::showEvent(event);
  // Show events can come more than once, for example when the window is hidden and shown again;
  // only the first one schedules the warning.
  if (shown_) return;
  shown_ = true;
  // Once the dialog is up, so the warning stands over it.
  QTimer::singleShot(0, this, &MainDlg::WarnIfNotFound);
}

void MainDlg::WarnIfNotFound() {
  if (!notFound_) return;
  notFound_ = false;
  WarnCodeNotFound(this, tree_.layout(), code_);
}

Node MainDlg::LocateFromRoot(const std::string& code, bool& notFound) {
  path_.Reset();
  notFound = Locate(tree_, path_, code) != kFound;
  // A leaf has no level of its own to show. For "0101 21 00" the path is cut back to its parent
  // "0101 2" and the leaf is returned for Fill to select; for "0101 2", which has children, the
  // path stays and 0 is returned, so its up item gets selected. Depth 2 or more keeps the root
  // from being popped.
  if (path_.depth >= 2 && tree_.ChildCount(path_.Back()) == 0) {
    const Node leaf = path_.Back();
    path_.Pop();
    return leaf;
  }
  return 0;
}

void MainDlg::Fill(Node select) {
  list_->setUpdatesEnabled(false);
  list_->clear();
  const Node current = path_.Back();
  if (path_.depth > 1) list_->AddNode(current, true);
  int row = 0;
  for (int i = 0; i < tree_.ChildCount(current); ++i) {
    const Node child = tree_.Child(current, i);
    // The count before the child is added is the row it will get, the up item included: the first
    // child is row 1 below the top level and row 0 on it. Without a match row 0 stays selected.
    if (select && child == select) row = list_->count();
    list_->AddNode(child);
  }
  list_->setCurrentRow(row);
  list_->setUpdatesEnabled(true);
  list_->repaint();
  // Called directly because the signal does not come in every case: in an empty list row 0 cannot
  // become current.
  UpdateButtons();
}

void MainDlg::UpdateButtons() {
  const Node node = list_->CurrentNode();
  const bool any = list_->currentRow() >= 0;
  // The up item is judged by the node it stands for, so the current node itself can be chosen with
  // this button, although activating its row goes up a level. Testing any first keeps the 0 of an
  // empty selection from being looked up in the tree.
  chooseButton_->setEnabled(choose_ && any && tree_.IsCode(node));
  enter_->setEnabled(any && tree_.ChildCount(node) > 0);
  enter_->setText(list_->CurrentIsUp() ? Utf8("Wy&jdź z") : Utf8("We&jdź do"));
}

void MainDlg::Activate() {
  if (list_->currentRow() < 0) return;
  const Node node = list_->CurrentNode();
  // The up item must be tested first: its node has children too, and the next branch would push
  // the current node onto the path a second time.
  if (list_->CurrentIsUp()) {
    LevelUp();
  } else if (tree_.ChildCount(node) > 0) {
    path_.Push(node);
    Fill(0);
  } else if (choose_ && tree_.IsCode(node)) {
    // Headings are never codes, even without children.
    code_ = tree_.CodeText(node);
    accept();
  }
}

void MainDlg::LevelUp() {
  if (path_.depth <= 1) return;
  const Node left = path_.Back();
  path_.Pop();
  // The node just left is selected in its parent's list, so activating it leads straight back.
  Fill(left);
}

void MainDlg::GoTop() {
  if (path_.depth <= 1) return;
  // Index 0 is the root, so index 1 is the top-level ancestor of the current node. It has to be
  // read before Reset drops it, and the depth check above guarantees that it exists.
  const Node top = path_.nodes[1];
  path_.Reset();
  Fill(top);
}

void MainDlg::Choose() {
  if (!chooseButton_->isEnabled()) return;
  code_ = tree_.CodeText(list_->CurrentNode());
  accept();
}

void MainDlg::Search() {
  FindDlg find(this);
  if (find.DoModal() != QDialog::Accepted) return;
  const std::string text = find.Text();
  if (find.Kind() == FindDlg::kDescription) {
    SearchDescriptions(text);
    return;
  }
  code_ = text;
  bool notFound = false;
  const Node select = LocateFromRoot(code_, notFound);
  // The list moves even when the symbol is missing, to whatever part of the way Locate could
  // follow; the warning comes last so that it stands over that level.
  Fill(select);
  list_->setFocus();
  if (notFound) WarnCodeNotFound(this, tree_.layout(), code_);
}

void MainDlg::SearchDescriptions(const std::string& text) {
  const SearchResult found = FindInDescriptions(tree_, text);
  if (found.overflow &&
      ShowMessage(this, tree_.layout(), QMessageBox::Warning,
                  Utf8("Znaleziono zbyt wiele pozycji. Przedstawione będzie tylko %1 pierwszych.")
                      .arg(kMaxMatches),
                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  if (found.paths.empty()) {
    ShowMessage(this, tree_.layout(), QMessageBox::Information,
                Utf8("Nie znaleziono pozycji zawierających zadany tekst"));
    return;
  }
  ResultsDlg results(tree_, Utf8("Pozycje z \"%1\" w opisie").arg(QString::fromUtf8(text.c_str())),
                     found.paths, choose_, this);
  const int answer = results.DoModal();
  // Rows stand in the order of found.paths, so the selected row is also the index of the match,
  // whichever way the dialog ended.
  if (results.Selected() < 0) return;
  const std::vector<Node>& chosen = found.paths[static_cast<std::size_t>(results.Selected())];
  if (answer == QDialog::Accepted) {
    code_ = tree_.CodeText(chosen.back());
    accept();
  } else if (answer == ResultsDlg::kGoTo) {
    path_.Reset();
    // The last node is selected, not entered: a match of three nodes pushes the first two and lets
    // Fill select the third among its siblings.
    for (std::size_t i = 0; i + 1 < chosen.size(); ++i) path_.Push(chosen[i]);
    Fill(chosen.back());
    list_->setFocus();
  }
}

void MainDlg::Help() {
  ShowMessage(this, tree_.layout(), QMessageBox::Information,
              Utf8("Lista pokazuje jeden poziom klasyfikacji; pierwsza pozycja na żółtym tle "
                             "to pozycja, w której jesteś.\n\n"
                             "Enter, spacja, Ctrl+PageDown lub dwukrotne kliknięcie: wejście do pozycji, "
                             "powrót o poziom wyżej z pierwszej pozycji, a w pozycji bez podpozycji wybór "
                             "symbolu.\n"
                             "Ctrl+PageUp: poziom wyżej. Ctrl+Home: najwyższy poziom.\n"
                             "\"Wybierz\": wybór zaznaczonego symbolu.\n"
                             "\"Szukaj...\": szukanie symbolu albo fragmentu opisu."));
}

}  // namespace classbrowse
