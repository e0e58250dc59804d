#include "baseui/ui/dialogs/basepage.h"

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/base0sheet.h"

BasePage::BasePage(unsigned templateId, unsigned captionId, QWidget* parent)
    : QWidget(parent), templateId_(templateId) {
  if (captionId != 0) title_ = QString::fromStdString(LoadStringId(captionId));
  setBackgroundRole(QPalette::Window);
}

BasePage::~BasePage() {
  if (sheet_) sheet_->RemovePage(this);
}

void BasePage::SetTitle(const QString& title) {
  title_ = title;
  if (sheet_) sheet_->RefreshPageTitle(this);
}

void BasePage::SetModified(bool changed) {
  // Filling a page as it is shown (or read as it is left) changes nothing.
  if (changed && sheet_ && !sheet_->IsTurningPage()) sheet_->OnPageChanged(this);
}

void BasePage::EnsureCreated() {
  if (created_) return;
  created_ = true;
  CreateControls();
}

void BasePage::EnsureInitialized() {
  EnsureCreated();
  if (initialized_) return;
  initialized_ = true;
  OnInitDialog();
  ctrls_.Replace(this);
}
