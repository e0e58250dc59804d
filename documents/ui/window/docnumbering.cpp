/*
 * Edits the separators that stand before the sequence number in a firm's document numbers.
 * EditFirmNumberFormat passes the stored format to CDokNrSetupDlg, which strips letters and digits
 * as the user types, and after OK writes the result to the firm record. The Test button opens
 * CDNSTDlg, which tries the text typed so far on a sample number through ExtractNumberSequence.
 */
#include "documents/ui/window/docnumbering.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/record/docrecord.h"
#include "documents/record/numberformat.h"
#include "documents/ui/docuitext.h"
#include "firms/firmrecord.h"
#include "platform/win/utf8.h"

namespace docnumbering_impl {

// Below 0xC0 only ASCII letters and digits count; from there on Unicode letters do, so Ł (U+0141)
// is removed while × (U+00D7) stays.
bool IsLetterOrDigit(char32_t ch) {
  if (ch >= '0' && ch <= '9') return true;
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  return ch >= 0xC0 && QChar::isLetter(static_cast<uint>(ch));
}

}  // namespace docnumbering_impl

using namespace docnumbering_impl;

std::string CleanNumberFormat(const std::string& text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // DecodeUtf8 moves pos past one character, so start to pos spans all its bytes and a
    // multi-byte separator is copied whole. FV/2024/ becomes // after six messages.
    const std::size_t start = pos;
    const char32_t ch = platform::win::DecodeUtf8(text, pos);
    if (IsLetterOrDigit(ch)) {
      MsgBoxId(61226, MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    out.append(text, start, pos - start);
  }
  return out;
}

CDokNrSetupDlg::CDokNrSetupDlg(const std::string& firmName, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(ToQ("Numeracja faktur firmy " + firmName));
  auto* grid = new QGridLayout(Body());
  grid->addWidget(
      new QLabel(QStringLiteral("Separatory poprzedzające właściwy numer faktury:"), Body()), 0, 0,
      1, 2);
  edit_ = new QLineEdit(Body());
  edit_->setMaxLength(15);
  SetCtrlId(edit_, 1025);
  grid->addWidget(edit_, 1, 0);
  auto* test = new QPushButton(QStringLiteral("&Test"), Body());
  test->setAutoDefault(false);
  SetCtrlId(test, 1049);
  grid->addWidget(test, 1, 1);
  connect(edit_, &QLineEdit::textEdited, this, [this] { OnChange(); });
  connect(test, &QPushButton::clicked, this, [this] {
    CDNSTDlg dlg(FromQ(edit_->text()), this);
    dlg.DoModal();
  });
}

CDokNrSetupDlg::~CDokNrSetupDlg() = default;

bool CDokNrSetupDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  edit_->setText(ToQ(format));
  return result;
}

void CDokNrSetupDlg::OnChange() {
  const std::string typed = FromQ(edit_->text());
  const std::string clean = CleanNumberFormat(typed);
  // setText doesn't emit textEdited, so this can't call itself again. It does put the cursor at
  // the end, hence it runs only when something was removed.
  if (clean != typed) edit_->setText(ToQ(clean));
}

bool CDokNrSetupDlg::DoDataExchange(bool save) {
  // Only the save direction is handled; OnInitDialog fills the field.
  if (save) format = FromQ(edit_->text());
  return true;
}

CDNSTDlg::CDNSTDlg(const std::string& format, QWidget* parent)
    : BaseDlg(kTemplateId, 0, parent), format_(format) {
  setWindowTitle(QStringLiteral("Test"));
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(QStringLiteral("Format: "), Body()), 0, 0);
  auto* shown = new QLabel(ToQ(format), Body());
  SetCtrlId(shown, 1024);
  grid->addWidget(shown, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Pełny numer:"), Body()), 1, 0);
  number_ = new QLineEdit(Body());
  number_->setMaxLength(18);
  SetCtrlId(number_, 1025);
  grid->addWidget(number_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Wynik:"), Body()), 2, 0);
  result_ = new QLabel(Body());
  SetCtrlId(result_, 1026);
  grid->addWidget(result_, 2, 1);
  // textChanged, unlike textEdited, also fires when the number is set by code.
  connect(number_, &QLineEdit::textChanged, this, [this] {
    result_->setText(QString::number(ExtractNumberSequence(format_, FromQ(number_->text()))));
  });
}

CDNSTDlg::~CDNSTDlg() = default;

QString CDNSTDlg::Result() const { return result_->text(); }

bool EditFirmNumberFormat(std::int32_t firmId, const std::string& firmName, QWidget* parent) {
  CDokNrSetupDlg dlg(firmName, parent);
  dlg.format = GetFirmNumberFormat(firmId);
  if (dlg.DoModal() != IDOK) return false;
  // Loaded after the dialog closes, so changes saved to the record while it was open aren't
  // overwritten with older values.
  FirmRecord firm;
  if (!firm.Load(firmId)) {
    MsgBox("Brak danych firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  firm.SetNumberFormat(dlg.format);
  return firm.Save();
}
