/*
 * Keeps a list in step with one open table recordset and wraps such a list in a dialog that picks
 * a row. Creating the browser opens the table, then adds the columns; later moves place rs_ on a
 * row first and call Refill afterwards. The pick dialog turns typed text into a Seek on that same
 * recordset, so the text is compared with the index chosen in OpenTable.
 */
#include "firms/ui/recordbrowser.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

void RecordBrowser::AddColumn(unsigned id, const std::string& title, int widthQuarters,
                              std::function<std::string()> text, int alignment) {
  AdoptColumn(std::make_unique<FnColumn>(std::move(text)), id, title, widthQuarters, alignment);
}

void RecordBrowser::AddCheckColumn(unsigned id, const std::string& title, int widthQuarters,
                                   std::function<bool()> value) {
  AdoptColumn(std::make_unique<FnCheckColumn>(std::move(value)), id, title, widthQuarters, 2);
}

bool RecordBrowser::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  if (!OpenTable(rs_)) return false;
  AddColumns();
  return true;
}

void RecordBrowser::OnNoRows() {
  if (onRowsChanged) onRowsChanged();
}

void RecordBrowser::AfterFill() {
  if (onRowsChanged) onRowsChanged();
}

// An empty result also covers a read error; ShowRow takes it as "from the first row".
std::vector<std::uint8_t> RecordBrowser::CurrentBookmark() {
  try {
    if (!rs_.IsOpen() || rs_.GetEOF() || rs_.GetBOF()) return {};
    return rs_.GetBookmark();
  } catch (const dao::CdbException&) {
    return {};
  }
}

void RecordBrowser::ShowRow(const std::vector<std::uint8_t>& bookmark) {
  try {
    rs_.Close();
    if (!OpenTable(rs_)) return;
    // BOF and EOF both true mean an empty table, where there is no row to move to.
    if (!bookmark.empty() && !(rs_.GetBOF() && rs_.GetEOF())) {
      try {
        rs_.SetBookmark(bookmark);
      } catch (const dao::CdbException&) {
        rs_.MoveFirst();
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  Refill();
  viewport()->update();
}

// Steps off the deleted row before reopening, since its own bookmark would lead nowhere. With rows
// A, B, C: deleting B shows from C; deleting C runs into EOF, so MoveLast goes back to B.
void RecordBrowser::ShowAfterDelete() {
  try {
    if (rs_.IsOpen() && !rs_.GetEOF()) {
      rs_.MoveNext();
      if (rs_.GetEOF() && !(rs_.GetBOF() && rs_.GetEOF())) rs_.MoveLast();
    }
    const std::vector<std::uint8_t> next = CurrentBookmark();
    ShowRow(next);
  } catch (const dao::CdbException&) {
    ShowRow({});
  }
}

bool RecordBrowser::SeekAndShow(const char* comparison, std::initializer_list<dao::Variant> keys) {
  bool found = false;
  try {
    if (!rs_.IsOpen()) return false;
    rs_.Seek(comparison, keys);
    found = !rs_.GetNoMatch();
    // A failed Seek leaves no defined current row, so the cursor is put on the last one before
    // Refill; this holds for "=" as well as ">=".
    if (!found && !(rs_.GetBOF() && rs_.GetEOF())) rs_.MoveLast();
  } catch (const dao::CdbException&) {
    found = false;
  }
  Refill();
  viewport()->update();
  return found;
}

BrowserPickDlg::BrowserPickDlg(unsigned templateId, const QString& title, RecordBrowser* browser,
                               const std::string& layoutName, QWidget* parent)
    : BaseDlg(templateId, 2, parent), browser_(browser), layoutName_(layoutName) {
  setWindowTitle(title);
  browser_->onEditCurrent = [this] { OnCommand(IDOK); };
}

void BrowserPickDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  auto* line = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Szukaj:"), Body());
  search_ = new QLineEdit(Body());
  SetCtrlId(search_, 9011);
  label->setBuddy(search_);
  line->addWidget(label);
  line->addWidget(search_, 1);
  layout->addLayout(line);
  browser_->setMinimumSize(560, 260);
  // The layout makes Body() the parent of the browser, which then lives and dies with the dialog.
  layout->addWidget(browser_, 1);
  AddExtraControls(layout);
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) { SeekText(t); });
}

bool BrowserPickDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (!browser_->Create(layoutName_, Body(), IDC_BROWSER, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  if (QLayout* l = Body()->layout()) l->activate();
  QResizeEvent sized(browser_->size(), browser_->size());
  QCoreApplication::sendEvent(browser_, &sized);
  if (!startText.isEmpty()) {
    search_->setText(startText);
    // setText does not emit textEdited, so the connected search would not run by itself for the
    // preset text.
    SeekText(startText);
  }
  browser_->setFocus();
  return false;
}

void BrowserPickDlg::SeekText(const QString& text) {
  if (text.isEmpty()) {
    browser_->ShowRow({});
    return;
  }
  browser_->SeekAndShow(">=", {dao::Variant(text.toStdString())});
}

void BrowserPickDlg::OnOK() {
  // Without a row OK does nothing and the dialog stays open.
  if (!browser_->HasRows()) return;
  BaseDlg::OnOK();
}
