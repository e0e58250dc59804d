/*
 * Shows the declarations to be signed or sent as a tree with check boxes and starts the bulk run.
 * BulkTreeModel holds the nodes, the marks and the search; the tree widget mirrors it, with node
 * numbers linking the two. A click goes to the model first, and the marks are then redrawn from
 * it, while showing_ keeps that redrawing from being taken for another click. OK previews the
 * selected declaration instead of closing the dialog, which ends by Cancel or by a run that took
 * place.
 */
#include "edeclarations/ui/bulkdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/xml/xmldom.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/bulk/bulksearch.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/kit/edekopen.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/ui/uitext.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

// The item data under this role is the node's number in the model, which NodeOf reads back.
constexpr int kNodeRole = Qt::UserRole + 1;

Qt::CheckState CheckOf(int state) {
  switch (state) {
    case BulkTreeModel::kChecked:
      return Qt::Checked;
    case BulkTreeModel::kPartly:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

}  // namespace

// Draws the 16 by 16 icon in code. The half-pixel coordinates put one-pixel lines on pixel
// centres, so they stay sharp with antialiasing on.
QIcon BulkDlg::NodeIcon(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(60, 60, 60);
  p.setPen(QPen(ink, 1));
  switch (image) {
    case BulkTreeModel::kDeclaration:
    case BulkTreeModel::kDeclarationAuth: {
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 1.5, 9, 13));
      // Three lines of text, at y = 5, 8 and 11.
      for (int y = 5; y <= 11; y += 3) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
      if (image == BulkTreeModel::kDeclarationAuth) {
        // A key: the declaration carries authorisation data.
        p.setPen(QPen(QColor(176, 128, 0), 1.6));
        p.setBrush(QColor(240, 192, 32));
        p.drawEllipse(QPointF(11, 11), 2.4, 2.4);
        p.drawLine(QPointF(8.6, 11), QPointF(4, 11));
        p.drawLine(QPointF(5, 11), QPointF(5, 13));
      }
      break;
    }
    case BulkTreeModel::kFirm:
      p.setBrush(QColor(200, 170, 120));
      p.drawRect(QRectF(2.5, 5.5, 11, 9));
      p.drawPolygon(QPolygonF({QPointF(1.5, 6), QPointF(8, 1.5), QPointF(14.5, 6)}));
      p.setBrush(QColor(90, 130, 200));
      p.drawRect(QRectF(6.5, 9.5, 3, 5));
      break;
    case BulkTreeModel::kOwner:
    case BulkTreeModel::kEmployee: {
      const QColor body =
          image == BulkTreeModel::kOwner ? QColor(70, 120, 200) : QColor(90, 160, 90);
      p.setBrush(body);
      p.drawEllipse(QPointF(8, 5), 3, 3);
      QPainterPath shoulders;
      shoulders.moveTo(2.5, 15);
      shoulders.cubicTo(2.5, 8.5, 13.5, 8.5, 13.5, 15);
      shoulders.closeSubpath();
      p.drawPath(shoulders);
      break;
    }
    default:
      // The root: a stack of declarations.
      p.setBrush(Qt::white);
      // Drawn from the back sheet to the front one, as each white fill covers part of the sheet
      // before it: offset 4 first, then 2, then 0.
      for (int i = 2; i >= 0; --i) p.drawRect(QRectF(2.5 + 2 * i, 1.5 + 2 * i, 8, 10));
      break;
  }
  return QIcon(pixmap);
}

BulkDlg::BulkDlg(bool sign, std::vector<BulkEntry>& entries, const SubjectNames& names,
                 QWidget* parent)
    : BaseDlg(kTemplateId, 4, parent), sign_(sign), entries_(entries), names_(names) {
  // Built over the members entries_ and names_, which are also what the run and the preview use,
  // so the model's entry numbers index entries_.
  model_ = std::make_unique<BulkTreeModel>(entries_, names_);
  // The title tells signing from sending, and "na niby" is added when the test gateway is on.
  setWindowTitle(Q(std::string(sign ? "Podpisz" : "Wyślij") + " zaznaczone deklaracje" +
                   (GetTestGateway() ? " na niby" : "")));
}

BulkDlg::~BulkDlg() = default;

void BulkDlg::CreateControls() {
  const DialogUnits du = DialogUnits::Of(Body());
  auto* box = new QVBoxLayout(Body());
  tree_ = new QTreeWidget(Body());
  SetCtrlId(tree_, kTreeId);
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setRootIsDecorated(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setMinimumSize(du.X(460), du.Y(300));
  box->addWidget(tree_, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Zaznaczono"), Body()));
  counter_ = new QLabel(Body());
  SetCtrlId(counter_, kCounterId);
  row->addWidget(counter_);
  row->addStretch(1);
  run_ = new QPushButton(Body());
  SetCtrlId(run_, kRunId);
  preview_ = new QPushButton(QStringLiteral("P&odgląd..."), Body());
  // The preview button carries IDOK and is the default, so Enter opens a preview and does not
  // start the run.
  SetCtrlId(preview_, IDOK);
  preview_->setDefault(true);
  search_ = new QPushButton(QStringLiteral("&Szukaj..."), Body());
  SetCtrlId(search_, kSearchId);
  searchNext_ = new QPushButton(QStringLiteral("Szukaj &dalej"), Body());
  SetCtrlId(searchNext_, kSearchNextId);
  for (QPushButton* b : {run_, preview_, search_, searchNext_}) row->addWidget(b);
  box->addLayout(row);
  connect(preview_, &QPushButton::clicked, this, [this] { OnCommand(IDOK); });
  connect(search_, &QPushButton::clicked, this, [this] { OnSearch(); });
  connect(searchNext_, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(run_, &QPushButton::clicked, this, [this] { OnRun(); });
  // Connected before the tree is filled, so the items made in OnInitDialog would already reach
  // OnItemChanged; showing_ holds them back.
  connect(tree_, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int) { OnItemChanged(item); });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem*, int) { OnCommand(IDOK); });
}

bool BulkDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (GetColorScheme() == 2) {
    QPalette pal = tree_->palette();
    pal.setColor(QPalette::Base, QColor(32, 32, 32));
    pal.setColor(QPalette::Text, Qt::white);
    tree_->setPalette(pal);
  }
  // From here to the end of the filling, itemChanged comes from the code and not from the user.
  // Without the flag, setting up an item would toggle its node in the model.
  showing_ = true;
  const int n = model_->NodeCount();
  items_.assign(static_cast<std::size_t>(n), nullptr);
  for (int node = 0; node < n; ++node) {
    const BulkTreeModel::Node& m = model_->At(node);
    // Node 0 is the root. The parent's item must exist by now, so this relies on the model
    // numbering parents before their children.
    auto* item = node == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(ItemOf(m.parent));
    item->setData(0, kNodeRole, node);
    item->setIcon(0, NodeIcon(m.image));
    // Checkable for the mouse and Space; the model decides the new mark.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    if (m.bold) {
      QFont bold = item->font(0);
      bold.setBold(true);
      item->setFont(0, bold);
    }
    // Stored before ShowNode, which looks the item up by its number.
    items_[static_cast<std::size_t>(node)] = item;
    ShowNode(node);
  }
  const int rowHeight = std::max(1, DialogUnits::Of(Body()).Y(10));
  // The number of rows that fit: a height of 300 with rows of 20 gives 15. The minimum height
  // stands in while the viewport has no height yet, and the row height is at least 1, so the
  // division is defined.
  const int rows = std::max(1, tree_->viewport()->height() > 0 ? tree_->viewport()->height()
                                                               : tree_->minimumHeight()) /
                   rowHeight;
  // The model chooses how much to open for that many rows. None leaves the root closed, All opens
  // employees too, and what is between them opens the root, the firms and the owners.
  const BulkTreeModel::Expansion expansion = model_->ExpansionFor(rows);
  if (expansion != BulkTreeModel::Expansion::None) {
    ItemOf(0)->setExpanded(true);
    for (int node = 1; node < n; ++node) {
      const int image = model_->At(node).image;
      if (image == BulkTreeModel::kFirm || image == BulkTreeModel::kOwner ||
          (image == BulkTreeModel::kEmployee && expansion == BulkTreeModel::Expansion::All))
        ItemOf(node)->setExpanded(true);
    }
  }
  showing_ = false;
  run_->setText(sign_ ? QStringLiteral("&Podpisz...") : QStringLiteral("&Wyślij..."));
  searchNext_->setEnabled(false);
  ShowCounter();
  tree_->setCurrentItem(ItemOf(0));
  // Called directly so that the preview button is right even if making the root current emitted no
  // selection signal.
  OnSelectionChanged();
  tree_->setFocus();
  return false;
}

// Gives -1 when there is no item, which callers test before they ask the model.
int BulkDlg::NodeOf(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kNodeRole).toInt() : -1;
}

QString BulkDlg::CounterText() const { return counter_->text(); }

void BulkDlg::ShowNode(int node) {
  QTreeWidgetItem* item = ItemOf(node);
  // The former value is put back, not false: OnInitDialog calls this with the flag already set,
  // and clearing it would let the next item's setup count as clicks.
  const bool old = showing_;
  showing_ = true;
  item->setText(0, Q(model_->Text(node)));
  item->setCheckState(0, CheckOf(model_->CheckState(node)));
  showing_ = old;
}

// The toggled node's subtree and its ancestors.
void BulkDlg::ShowMarks(int node) {
  // Walks the subtree with its own stack instead of recursion; the order does not matter, since
  // each item is redrawn from the model.
  std::vector<int> pending = {node};
  while (!pending.empty()) {
    const int n = pending.back();
    pending.pop_back();
    ShowNode(n);
    for (int child : model_->At(n).children) pending.push_back(child);
  }
  // The ancestors follow because their marks depend on the nodes below: unchecking one declaration
  // can turn a checked firm into a partly checked one. The root's negative parent ends the loop.
  for (int p = model_->At(node).parent; p >= 0; p = model_->At(p).parent) ShowNode(p);
}

void BulkDlg::ShowCounter() {
  counter_->setText(Q(model_->CounterText()));
  // The run button follows the count, so it is disabled when nothing is checked.
  run_->setEnabled(model_->CheckedCount() != 0);
}

void BulkDlg::ToggleNode(int node) {
  model_->Toggle(node);
  // After Toggle, so that the redraw shows the model's new marks and replaces the one the widget
  // set by itself.
  ShowMarks(node);
  ShowCounter();
}

void BulkDlg::OnItemChanged(QTreeWidgetItem* item) {
  if (showing_) return;
  // The widget stepped the check box; the model decides the mark.
  ToggleNode(NodeOf(item));
}

void BulkDlg::OnSelectionChanged() {
  const int node = NodeOf(tree_->currentItem());
  // Firms, people and the root have nothing to preview.
  preview_->setEnabled(node >= 0 && model_->IsDeclaration(node));
}

void BulkDlg::FindText(const QString& text) {
  lastSearch_ = text.toStdString();
  // The text is kept as typed, for the next opening of the search box, and turned to upper case
  // just for the comparison. The search starts at node 0, whatever is selected.
  const int hit = model_->FindFrom(0, platform::win::ToUpperPl(lastSearch_));
  if (hit < 0) {
    searchNext_->setEnabled(false);
    MsgBoxTimed("Nie znaleziono zadanego tekstu", 1200);
    return;
  }
  tree_->setCurrentItem(ItemOf(hit));
  tree_->scrollToItem(ItemOf(hit));
  searchNext_->setEnabled(true);
  // Moves the focus to "Szukaj dalej", so that pressing it again goes on to the next hit.
  searchNext_->setFocus();
}

void BulkDlg::FindNext() {
  const int current = NodeOf(tree_->currentItem());
  const int hit =
      model_->FindFrom(current < 0 ? 0 : current + 1, platform::win::ToUpperPl(lastSearch_));
  if (hit < 0) {
    // The focus moves before the button is disabled; otherwise Qt would pass it on to the next
    // control in the tab order.
    search_->setFocus();
    searchNext_->setEnabled(false);
    MsgBoxTimed("Nie znaleziono zadanego tekstu", 1200);
    return;
  }
  tree_->setCurrentItem(ItemOf(hit));
  tree_->scrollToItem(ItemOf(hit));
}

void BulkDlg::OnSearch() {
  InputBox box(this);
  box.text = lastSearch_;
  if (box.DoModal() != IDOK) return;
  FindText(Q(box.text));
}

// Does not call the base class, so OK and a double click leave the dialog open. The node is tested
// again, as a double click can land on a firm or a person.
void BulkDlg::OnOK() {
  const int node = NodeOf(tree_->currentItem());
  if (node >= 0 && model_->IsDeclaration(node)) Preview(node);
}

// Reads the row afresh from the register and opens it in a viewer. Type 1 goes to the JPK viewers
// while the database is open; the others are parsed from the stored XML after it has gone out of
// scope.
void BulkDlg::Preview(int node) {
  const BulkEntry& e = entries_[static_cast<std::size_t>(model_->At(node).entry)];
  // Signing lists rows that are ready, sending those already signed. A row whose status has
  // changed since the list was made no longer matches and is not shown.
  const int sought = sign_ ? kEdekReady : kEdekSigned;
  std::string doc;
  EdekFillerData filler;
  try {
    DbRef db;
    OpenRegisterDatabase(db, e.owner(), e.objectId());
    CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        EdekRegisterTableName(), platform::dao::dbOpenTable, platform::dao::dbReadOnly);
    // Seek works on the current index of a table-type recordset, so the index is set first.
    // GetNoMatch has to be asked before the fields are read.
    rs.SetIndex("id");
    rs.Seek("=", {Variant(e.rowId)});
    std::int16_t status = 0;
    if (!rs.GetNoMatch()) ReadFieldAsShort(rs, "status", &status);
    if (!rs.GetNoMatch() && status == sought) {
      if (e.type == 1) {
        if (!HasJpkViewers()) return;
        JpkRowRef ref;
        ref.firmId = e.objectId();
        ref.rowId = e.rowId;
        ref.symbol = e.symbol;
        ref.firstDay = e.firstDay;
        ref.lastDay = e.lastDay;
        ref.correction = e.korekta != 0;
        ref.db = *db.GetDatabase();
        // Tests for a prefix, not for the text anywhere: "JPK_V7M" passes, "JPK_FA" does not.
        if (e.symbol.rfind("JPK_V7", 0) == 0)
          GetJpkServices().openStoredV7(ref);
        else
          GetJpkServices().openStoredOther(ref);
        return;
      }
      // Copied into locals declared outside the try block, because the recordset and the database
      // end with it.
      ReadFieldString(rs, "doc", &doc);
      ReadEdekFillerData(rs, filler);
    }
  } catch (const CdbException& ex) {
    ShowDaoError(ex);
    return;
  }
  // Reached by a JPK row that was missing or had another status; it returns without a message.
  if (e.type == 1) return;
  // Still empty when the row was not found, its status differed or it holds no document.
  if (doc.empty()) {
    MsgBox("Nie znaleziono deklaracji", MB_OK | MB_ICONWARNING);
    return;
  }
  StoredDeclaration d;
  d.document = ParseXml(doc, "Deklaracja", true);
  // Text that does not parse is reported here, so the viewer is opened with a parsed document.
  if (!d.document) {
    MsgBox("Błąd odczytu deklaracji");
    return;
  }
  d.symbol = e.symbol;
  d.edition = e.edition;
  d.korekta = e.korekta;
  d.firstDay = e.firstDay;
  d.lastDay = e.lastDay;
  d.id = e.objectId();
  d.sub = e.sub;
  d.rowId = e.rowId;
  d.filler = filler;
  d.edekFlag = 0;
  EdekOpenStoredDeclaration(d);
}

void BulkDlg::OnCancel() {
  // Asks just when the marks differ from the initial ones; an answer other than Yes keeps the
  // dialog open.
  if (model_->Changed() && MsgBox("Zmieniłeś zaznaczenie. Czy na pewno chcesz przerwać?",
                                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  BaseDlg::OnCancel();
}

void BulkDlg::OnRun() {
  if (model_->CheckedCount() == 0) {
    MsgBox("Nie zaznaczono żadnych deklaracji", MB_OK | MB_ICONWARNING);
    return;
  }
  // Handed to the run, which decides when the dialog disappears from the screen. It captures this,
  // so it may be called just while the dialog exists.
  const auto hide = [this] { this->hide(); };
  const bool ran =
      sign_ ? RunBulkSigning(entries_, names_, hide) : RunBulkSending(entries_, names_, hide);
  // A run that reports false does not end the dialog here.
  if (ran) EndDialog(IDOK);
}

InputBox::InputBox(QWidget* parent) : BaseDlg(kTemplateId, kBarConfirmMask, parent) {
  setWindowTitle(QStringLiteral("Szukaj"));
}

void InputBox::CreateControls() {
  auto* row = new QHBoxLayout(Body());
  auto* label = new QLabel(QStringLiteral("&Tekst:"), Body());
  edit_ = new QLineEdit(Body());
  SetCtrlId(edit_, 6351);
  edit_->setMinimumWidth(DialogUnits::Of(Body()).X(120));
  label->setBuddy(edit_);
  row->addWidget(label);
  row->addWidget(edit_, 1);
}

bool InputBox::OnInitDialog() {
  BaseDlg::OnInitDialog();
  edit_->setText(Q(text));
  // The last search is offered selected, so typing replaces it and Enter repeats it.
  edit_->selectAll();
  edit_->setFocus();
  return false;
}

bool InputBox::DoDataExchange(bool save) {
  if (!save) return true;
  // Only an empty text is refused; spaces count as text. The member text changes after this test,
  // so FindText gets a non-empty string from the box.
  if (edit_->text().isEmpty()) {
    MsgBox("Szukany tekst nie może być pusty", MB_OK | MB_ICONWARNING);
    edit_->setFocus();
    return false;
  }
  text = edit_->text().toStdString();
  return true;
}

void InstallBulkDialog() {
  // Registers the dialog as a callback, so the bulk code can open it without knowing this class.
  // The dialog lives for the length of the call, and its result is not passed on.
  SetBulkDialogRunner([](bool sign, std::vector<BulkEntry>& entries, const SubjectNames& names) {
    BulkDlg dlg(sign, entries, names, GetMainWindow());
    dlg.DoModal();
  });
}
