/*
 * Asks for a contractor's NIP, typed or fetched through a replaceable lookup function. The public
 * nip member carries the value in and out: OnInitDialog shows it, OnLookup overwrites it with the
 * chosen number, and DoDataExchange stores the typed text once the check lets it pass.
 */
#include "baseui/ui/dialogs/nipinput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "base/validators/euvat.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {
ContractorNipLookup& NipLookupHandler() {
  static ContractorNipLookup lookup;
  return lookup;
}
}  // namespace

ContractorNipLookup SetContractorNipLookup(ContractorNipLookup lookup) {
  // The previous lookup is returned, so a caller can put it back later.
  return std::exchange(NipLookupHandler(), std::move(lookup));
}

CNipInput::CNipInput(long firmId, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), firmId_(firmId) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Wybierz kontrahenta"));
  auto* row = new QHBoxLayout(Body());
  row->addWidget(new QLabel(QStringLiteral("&NIP:"), Body()));
  edit_ = new QLineEdit(Body());
  SetCtrlId(edit_, 2053);
  edit_->setMinimumWidth(
      QFontMetrics(font()).horizontalAdvance(QStringLiteral("PL 000-000-00-00")));
  row->addWidget(edit_, 1);
  lookup_ = new PushBtn(QStringLiteral("&..."), Body());
  SetCtrlId(lookup_, 2052);
  row->addWidget(lookup_);
  connect(lookup_, &QPushButton::clicked, this, &CNipInput::OnLookup);
}

bool CNipInput::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // The length limit is set before the text, so a longer nip is shown cut to 14 characters.
  edit_->setMaxLength(14);
  edit_->setText(nip);
  return result;
}

void CNipInput::OnLookup() {
  if (!NipLookupHandler()) return;
  std::string chosen;
  // A false result leaves both nip and the field as they were.
  if (!NipLookupHandler()(this, firmId_, edit_->text().toStdString(), chosen)) return;
  nip = QString::fromStdString(chosen);
  edit_->setText(nip);
  focusNextChild();
}

bool CNipInput::DoDataExchange(bool save) {
  if (!save) {
    edit_->setText(nip);
    return true;
  }
  const std::string text = edit_->text().trimmed().toStdString();
  ErrorRange range = kWholeTextRange;
  // An empty field passes unchecked. A true result refuses the save, with the focus back in the
  // field and the reported range selected.
  if (!text.empty() && CheckEuVatNumberMsg(text, false, &range)) {
    edit_->setFocus();
    SelectErrorRange(edit_, range);
    return false;
  }
  nip = edit_->text();
  return true;
}
