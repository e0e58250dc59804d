/*
 * Shows the invoices waiting in the shared clipboard and lets the user sort, remove, issue or send
 * them. OpenInvoiceClipboard runs the dialog modally and does the issuing or sending itself after
 * it closes, guided by the result code. While the dialog is open the documents live in the list
 * box, not in the clipboard: OnInitDialog moves them out and done moves them back. That return has
 * to happen first, because the work after DoModal reads the clipboard.
 */
#include "invoicing/ui/dialogs/clipboarddlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/firmrecord.h"
#include "invoicing/clipboard/bulkissue.h"
#include "invoicing/clipboard/clipboard.h"
#include "invoicing/model/numbering.h"
#include "invoicing/ui/uikit.h"
#include "invoicing/window/ksefport.h"

using invui::Button;
using invui::Static;

// PaintItem addresses these columns by position, so the order here and the cell numbers there must
// change together.
ClipboardListBox::ClipboardListBox(QWidget* parent) : ColumnListBox(parent) {
  SetColumns({{QStringLiteral("NIP"), 50, 0},
              {QStringLiteral("Nazwa nabywcy"), 90, 0},
              {QStringLiteral("Adres"), 90, 0},
              {QStringLiteral("Suma brutto"), 56, 1},
              {QStringLiteral("Numer faktury"), 50, 0},
              {QStringLiteral("Data wystaw."), 40, 0},
              {QStringLiteral("Wysłana?"), 30, 2}});
  SetRowHeight(8, 1);
}

// Sorts the documents and rebuilds the rows, keeping the same document current. It is remembered
// by address, since its row number may change in the sort; if there was none, the first row is
// chosen, or -1 when the list is empty.
void ClipboardListBox::Refill() {
  const ClipInvoice* selected = currentRow() >= 0 && currentRow() < static_cast<int>(items.size())
                                    ? items[static_cast<std::size_t>(currentRow())].get()
                                    : nullptr;
  SortClipboard(items, order);
  clear();
  int at = items.empty() ? -1 : 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Rows carry no text: PaintItem looks up items by row number, so there must be one row for
    // each document, in the same order.
    addItem(QString());
    if (items[i].get() == selected) at = static_cast<int>(i);
  }
  setCurrentRow(at);
}

void ClipboardListBox::PaintItem(QPainter& p, const QRect& rect, int row, bool) {
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  const ClipInvoice& doc = *items[static_cast<std::size_t>(row)];
  DrawCell(p, rect, 0, Q(doc.nip), true);
  DrawCell(p, rect, 1, Q(doc.name), true);
  DrawCell(p, rect, 2, Q(doc.address), true);
  DrawCell(p, rect, 3, invui::Money(doc.total) + QStringLiteral(" ") + Q(doc.currency.Code()));
  DrawCell(p, rect, 4, QString::number(doc.number) + Q(doc.suffix));
  DrawCell(p, rect, 5, Q(doc.issueDate.Format(true)));
  if (doc.sentToKsef) DrawCell(p, rect, 6, QStringLiteral("X"));
}

// Only builds the controls and connects them; the documents, the saved order and the button states
// come in OnInitDialog. The database is held by reference and must outlive the dialog.
ClipboardDlg::ClipboardDlg(std::int32_t firmId, std::string series, bool monthly, CDate first, CDate last,
                           platform::dao::CdbDatabase& db, QWidget* parent)
    : BaseDlg(kTemplateId, 4, parent),
      firmId_(firmId),
      series_(std::move(series)),
      monthly_(monthly),
      first_(first),
      last_(last),
      db_(db) {
  setWindowTitle(QStringLiteral("Schowek faktur"));
  QWidget* b = Body();
  auto* outer = new QVBoxLayout(b);
  auto* top = new QHBoxLayout;
  orderCombo_ = new DropList(b);
  orderCombo_->addItems({QStringLiteral("NIP"), QStringLiteral("nazw"), QStringLiteral("numerów")});
  SetCtrlId(orderCombo_, 7623);
  top->addWidget(Static(b, 0, QStringLiteral("Porządek według:")));
  top->addWidget(orderCombo_);
  top->addStretch();
  outer->addLayout(top);
  list_ = new ClipboardListBox(b);
  SetCtrlId(list_, 1093);
  outer->addWidget(list_->Header());
  outer->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  removeOne_ = Button(b, 7624, QStringLiteral("&Usuń bieżącą"));
  removeAll_ = Button(b, 7625, QStringLiteral("Usuń wszystkie"));
  issue_ = Button(b, 7631, QStringLiteral("&Wystaw wszystkie z datą:"));
  date_ = invui::DateCombo(b);
  SetCtrlId(date_, 7633);
  send_ = Button(b, 7632, QStringLiteral("Wyślij wszystkie do KSeF"));
  for (QWidget* w : std::initializer_list<QWidget*>{removeOne_, removeAll_, issue_, date_, send_}) buttons->addWidget(w);
  buttons->addStretch();
  outer->addLayout(buttons);
  connect(removeOne_, &QPushButton::clicked, this, [this] { RemoveCurrent(); });
  connect(removeAll_, &QPushButton::clicked, this, [this] { RemoveAll(); });
  connect(issue_, &QPushButton::clicked, this, [this] { Issue(); });
  connect(send_, &QPushButton::clicked, this, [this] { Send(); });
  // The activated signal comes only from a user's choice, so restoring the saved order in
  // OnInitDialog does not write the setting again.
  connect(orderCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    list_->order = i;
    list_->Refill();
    SetUserIniInt("Faktura", "ClpOrder", i);
  });
}

ClipboardDlg::~ClipboardDlg() = default;

bool ClipboardDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  const int order = GetUserIniInt("Faktura", "ClpOrder", 0);
  // A saved value outside 0 to 2 falls back to the first order.
  orderCombo_->setCurrentIndex(order >= 0 && order <= 2 ? order : 0);
  list_->order = orderCombo_->currentIndex();
  list_->items = std::move(TheInvoiceClipboard().Items());
  // A moved-from container has no guaranteed contents, so it is emptied explicitly; otherwise done
  // could append to leftovers.
  TheInvoiceClipboard().Items().clear();
  list_->Refill();
  date_->SetDate(GetToday());
  // The clipboard's purpose decides which action is offered: sending hides the issue button and
  // its date, any other purpose hides the send button.
  const bool sending = TheInvoiceClipboard().GetPurpose() == InvoiceClipboard::kSending;
  send_->setVisible(sending);
  issue_->setVisible(!sending);
  date_->setVisible(!sending);
  UpdateButtons();
  return result;
}

void ClipboardDlg::done(int result) {
  // The documents go back to the clipboard in the order shown.
  for (auto& doc : list_->items) TheInvoiceClipboard().Append(std::move(doc));
  // Only moved-from entries remain here; dropping them and the rows leaves nothing to paint or to
  // return twice.
  list_->items.clear();
  list_->clear();
  BaseDlg::done(result);
}

void ClipboardDlg::UpdateButtons() {
  const bool any = !list_->items.empty();
  for (QWidget* w : std::initializer_list<QWidget*>{removeOne_, removeAll_, issue_, send_, date_}) w->setEnabled(any);
}

void ClipboardDlg::RemoveCurrent() {
  const int at = list_->currentRow();
  if (at < 0 || at >= static_cast<int>(list_->items.size())) return;
  list_->items.erase(list_->items.begin() + at);
  list_->Refill();
  // Refill may have fallen back to the first row, so the place is set again. Removing row 2 of
  // three leaves two documents and min(2, 1) selects row 1; removing the only one gives -1.
  list_->setCurrentRow(std::min(at, static_cast<int>(list_->items.size()) - 1));
  UpdateButtons();
}

void ClipboardDlg::RemoveAll() {
  // Any answer but Yes keeps the documents. After a Yes, done has nothing to put back and the
  // clipboard stays empty.
  if (MsgBox("Czy na pewno opróżnić schowek?", MB_YESNO | MB_ICONSTOP) != IDYES) return;
  list_->items.clear();
  list_->Refill();
  UpdateButtons();
}

// Checks the date and closes with kIssue; each early return leaves the dialog open with the
// documents in place.
void ClipboardDlg::Issue() {
  if (date_->IsEmpty()) {
    MsgBoxId(65199, MB_OK | MB_ICONEXCLAMATION);
    date_->setFocus();
    return;
  }
  if (!date_->IsValid()) {
    MsgBoxId(65190, MB_OK | MB_ICONEXCLAMATION);
    date_->setFocus();
    return;
  }
  const CDate date = date_->GetDate();
  // A date in another year than the end of the viewed range needs the series' numbering mode for
  // that year. The answer is read back into monthly_, which OpenInvoiceClipboard later passes on.
  if (date.year() != last_.year()) {
    std::uint8_t monthly = monthly_ ? 1 : 0;
    if (!AskSeriesNumberingMode(db_, series_, date.year(), monthly, false)) return;
    monthly_ = monthly != 0;
  }
  // Both ends of the range count as inside. With a range of 1 to 31 March, 2 April of the same
  // year skips the numbering question but asks for confirmation here.
  if ((date < first_ || last_ < date) &&
      MsgBox("Dokument z tą datą wystawienia znajdzie się poza przeglądanym zakresem - nie będzie go na bieżącej "
             "liście",
             MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // Must be set before closing, because the caller takes the date from the dialog afterwards.
  issueDate_ = date;
  done(kIssue);
}

void ClipboardDlg::Send() {
  std::string message;
  // A result of 0 or more is the position of a document that cannot be sent; it equals the row
  // number, so that row is selected before the message appears.
  const int bad = CheckClipboardForSending(list_->items, message);
  if (bad >= 0) {
    list_->setCurrentRow(bad);
    MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  done(kSend);
}

bool OpenInvoiceClipboard(std::int32_t firmId, FirmRecord& firm, const std::string& series, bool monthly,
                          const CDate& first, const CDate& last, platform::dao::CdbDatabase& db, QWidget* parent) {
  InvoiceClipboard& clip = TheInvoiceClipboard();
  // An empty clipboard opens for any firm; one with documents opens only for the firm they belong
  // to.
  if (!clip.Empty() && clip.FirmId() != firmId) {
    MsgBox("W schowku są faktury firmy " + clip.FirmName() + ", więc można go otworzyć tylko z okna faktur tamtej firmy",
           MB_OK | MB_ICONINFORMATION);
    return false;
  }
  ClipboardDlg dlg(firmId, series, monthly, first, last, db, parent);
  const int result = dlg.DoModal();
  if (result == ClipboardDlg::kSend) {
    // Only the count of digits is tested, so separators in the number do not matter.
    if (DigitsOnly(firm.Nip()).size() != 10) {
      MsgBox("Niepoprawny NIP firmy", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    KsefClientPort* port = GetKsefClientPort();
    if (!port) return false;
    if (port->EnvironmentChanged(firmId, firm)) return true;
    // Once the session and its invoices are recorded, they are KSeF's.
    if (port->SendBatch(firm.demo2, firmId, firm, clip.Items()) != 0) {
      clip.Clear();
      return true;
    }
    return false;
  }
  if (result == ClipboardDlg::kIssue) {
    // The numbering mode comes from the dialog, not from the monthly parameter, since the user may
    // have changed it for another year.
    const int issued = IssueClipboardInvoices(clip, series, dlg.Monthly(), dlg.IssueDate(), db);
    MsgBox("Wystawiono " + std::to_string(issued) + " dokumentów.\n" +
               (clip.Empty() ? std::string("Schowek został opróżniony.")
                             : std::string("Dokumenty, których nie udało się wystawić, pozostają w schowku.")),
           MB_OK | MB_ICONINFORMATION);
    // True as soon as one document was issued, even if others remain in the clipboard.
    return issued > 0;
  }
  return false;
}
