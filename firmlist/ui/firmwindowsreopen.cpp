/*
 * Turns a firm command and its answers into a window name, and such a name back into open windows.
 * ReopenFirmCommandWindow parses the name, loads a firm set of its own, makes the firm current and
 * runs the command with a host that replies from the recorded answers instead of showing dialogs.
 * The windows opened get the same name again, so they survive the next start as well. Writing and
 * parsing must stay in step, since names are kept between runs of the program.
 */
#include "firmlist/ui/firmwindowsreopen.h"

#include <deque>
#include <optional>

#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/helpers/framemessage.h"
#include "firmlist/firmcommands.h"
#include "firmlist/firmmenu.h"
#include "firmlist/firmset.h"
#include "firmlist/ui/firmlistwindow.h"
#include "shell/app/moduleswitches.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

// A cut row has nowhere to go while a window is opened again.
class NoClipboard : public FirmClipboard {
 public:
  bool Put(const std::string&) override { return false; }
  std::optional<std::string> Take() override { return std::nullopt; }
  bool Holds() const override { return false; }
};

// The firm list's questions answered from a window's name: a question the
// name does not answer (a firm chosen, another month than recorded) stops
// the command.
class ReopeningHost : public FirmListHost {
 public:
  // The answers are copied because they are used up one by one, while the caller still needs the
  // full list for naming the windows.
  explicit ReopeningHost(const std::vector<FirmCommandAnswer>& answers) : answers_(answers.begin(), answers.end()) {}

  bool AskMonth(int& year, int& month, bool) override {
    // Answers are taken strictly in the order they were given. After "M2026-12:R3-5" a month range
    // asked first finds an 'M' in front and is refused, with nothing removed.
    if (answers_.empty() || answers_.front().kind != 'M') return false;
    year = answers_.front().a;
    month = answers_.front().b;
    answers_.pop_front();
    return true;
  }
  bool AskMonthRange(int& first, int& last) override {
    if (answers_.empty() || answers_.front().kind != 'R') return false;
    first = answers_.front().a;
    last = answers_.front().b;
    answers_.pop_front();
    return true;
  }
  // No name records a chosen firm, so the question counts as cancelled.
  bool ChooseFirm(FirmRow&) override { return false; }
  bool ActivateWindow(const std::string& key) override {
    CChildFrame* open = FindChildFrame(-1, key);
    if (!open) return false;
    ActivateChildFrame(open);
    return true;
  }
  bool IsCtrlHeld() override { return false; }
  // The command works on a set with no grid, so this and the other empty methods have nothing to
  // act on.
  void Refresh() override {}
  void BroadcastFirmChanged(std::int32_t firmId, const FirmRecord& record) override {
    // Other windows may already be open at this point, so changes are broadcast just as the firm
    // list window does it.
    for (CChildFrame* frame : GetChildFrames())
      SendFrameMessage(frame, CFirmaBroMDI::kMsgFirmChanged, firmId, reinterpret_cast<qintptr>(&record));
  }
  void BroadcastRegistersRenumbered(std::int32_t firmId) override {
    for (CChildFrame* frame : GetChildFrames())
      SendFrameMessage(frame, CFirmaBroMDI::kMsgRegistersRenumbered, 0, firmId);
  }
  void Find() override {}
  void FindNext() override {}
  void ChooseRowMarking() override {}
  void EditMarkingSet() override {}
  void CloseWindow() override {}
  FirmClipboard& Clipboard() override { return clipboard_; }

 private:
  std::deque<FirmCommandAnswer> answers_;
  NoClipboard clipboard_;
};

}  // namespace

QString FirmCommandWindowName(int command, std::int32_t firmId, const std::vector<FirmCommandAnswer>& answers) {
  QStringList parts{QString::fromLatin1(kFirmCommandWindowKind), QString::number(command), QString::number(firmId)};
  // Each answer adds one part, its kind letter followed by two numbers; with no answers the name
  // ends at the firm ID.
  for (const FirmCommandAnswer& a : answers)
    parts << QStringLiteral("%1%2-%3").arg(QLatin1Char(a.kind)).arg(a.a).arg(a.b);
  return parts.join(QLatin1Char(':'));
}

// Expects the parts without the leading kind. The output arguments may already be partly filled
// when false is returned, so callers must use them only after true.
bool ParseFirmCommandWindowName(const QStringList& parts, int& command, std::int32_t& firmId,
                                std::vector<FirmCommandAnswer>& answers) {
  if (parts.size() < 2) return false;
  bool ok = false;
  command = parts[0].toInt(&ok);
  if (!ok || !FindFirmCommand(command)) return false;
  firmId = parts[1].toInt(&ok);
  if (!ok || firmId <= 0) return false;
  answers.clear();
  for (int i = 2; i < parts.size(); ++i) {
    const QString& p = parts[i];
    // "M2026-12" loses its letter and splits into "2026" and "12". A negative number adds a dash
    // and so a third piece, as in "M-1-5", and is refused by the size test.
    const QStringList numbers = p.mid(1).split(QLatin1Char('-'));
    // The test for an empty part has to stand before p[0], which needs at least one character.
    if (p.isEmpty() || (p[0] != QLatin1Char('M') && p[0] != QLatin1Char('R')) || numbers.size() != 2) return false;
    FirmCommandAnswer a;
    a.kind = static_cast<char>(p[0].unicode());
    bool first = false, second = false;
    a.a = numbers[0].toInt(&first);
    a.b = numbers[1].toInt(&second);
    if (!first || !second) return false;
    answers.push_back(a);
  }
  return true;
}

QWidget* ReopenFirmCommandWindow(const QStringList& parts) {
  int command = 0;
  std::int32_t firmId = 0;
  std::vector<FirmCommandAnswer> answers;
  // Only what the list offers now: a module switched off since keeps its
  // windows closed.
  if (!ParseFirmCommandWindowName(parts, command, firmId, answers) || !IsFirmCommandOffered(command, ModuleSwitches))
    return nullptr;
  // A set made for this call, so an open firm list keeps its own rows and current firm.
  FirmSet set(false);
  if (!set.LoadAllFirms(false)) return nullptr;
  const int index = set.FindFirm(firmId);
  if (index < 0) return nullptr;
  set.SetCurrent(index);
  ReopeningHost host(answers);
  // Must exist before the command runs, as it reports the frames opened since it was made.
  const OpenedFramesWatch watch;
  RunFirmCommand(command, set, host);
  const std::vector<CChildFrame*> opened = watch.Opened();
  CMainFrame::NameOpenedWindows(opened, FirmCommandWindowName(command, firmId, answers));
  // Several windows may have been opened and named; the caller gets the first.
  return opened.empty() ? nullptr : opened.front();
}
