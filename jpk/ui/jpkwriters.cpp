// The JPK writers joined to sending and storage, the viewers' checks and the
// program's commands.

#include <cstdio>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "invoicing/window/jpkfacommand.h"
#include "jpk/book/jpkbook.h"
#include "jpk/common/jpkseams.h"
#include "jpk/fa/jpkfa.h"
#include "jpk/send/saveandsend.h"
#include "jpk/stored/jpkservices.h"
#include "jpk/stored/jpkviewers.h"
#include "jpk/ui/jpkdialogs.h"
#include "jpk/ui/sheet/v7sheet.h"
#include "jpk/vat/jpkvat.h"
#include "shell/firms/firmcommandids.h"

namespace {

// A rebuilt file handed back to a viewer: its path, kept until the viewer's
// comparison is done (the caller's list owns the files).
bool TakeOut(JpkOutFile& out, std::vector<JpkFile>& files) {
  if (!out.file) return false;
  JpkFile f;
  f.prefix = out.name;
  f.path = out.file->Release();
  files.push_back(std::move(f));
  return true;
}

// The files given back are removed when the next rebuild of the kind starts
// or the program ends: the viewer compares them right after the call.
std::vector<std::string>& RebuiltFiles() {
  static std::vector<std::string> files;
  return files;
}

void ForgetRebuilt() {
  for (const std::string& path : RebuiltFiles()) std::remove(path.c_str());
  RebuiltFiles().clear();
}

void Remember(const std::vector<JpkFile>& files) {
  for (const JpkFile& f : files) RebuiltFiles().push_back(f.path);
}

PackedDate FirstDayOf(int year, int month) { return MakePackedDate(year, month, 1); }

}  // namespace

void InstallJpkWriterSeams() {
  SetSaveAndSendJpkHandler([](const JpkSaveRequest& request, std::string& reference) {
    JpkHandOver h;
    h.firmId = request.firmId;
    h.nip = request.nip;
    h.displayName = request.shortName;
    h.symbol = request.kind;
    h.systemCode = request.systemCode;
    h.schemaVersion = request.schemaVersion;
    for (const JpkFilePart& part : request.files) h.files.push_back({part.name, "", part.path});
    h.firstDay = request.firstDay;
    h.lastDay = request.lastDay;
    h.correctionStyle = request.correctionStyle;
    h.shortText = request.us;
    h.formCode = request.formCode;
    const JpkHandOverResult result = SaveAndSendJpk(h);
    reference = result.ref;
    return result.Done();
  });
  SetJpkDateRangeAsker([](PackedDate& from, PackedDate& to) {
    CDateRangeDlg dlg(CDateRangeDlg::kTemplateId, 3, GetMainWindow());
    dlg.setWindowTitle(QStringLiteral("Podaj zakres dat"));
    dlg.from = from;
    dlg.to = to;
    if (dlg.DoModal() != IDOK) return false;
    from = dlg.from;
    to = dlg.to;
    return true;
  });
  SetJpkMonthAsker([](int& year, int& month) {
    short y = static_cast<short>(year);
    std::uint8_t m = static_cast<std::uint8_t>(month);
    if (!AskMonth(&y, &m, false, false)) return false;
    year = y;
    month = m;
    return true;
  });

  // The viewers' checks build the file again through its writer.
  SetJpkRebuilder("JPK_VAT", [](const JpkRebuild& r, std::vector<JpkFile>& files) {
    ForgetRebuilt();
    FirmRecord firm;
    if (!firm.Load(r.firmId)) return false;
    JpkOutFile out;
    WriteJpkVat(r.firmId, firm, r.firstDay, r.lastDay, r.variant, &out);
    const bool ok = TakeOut(out, files);
    Remember(files);
    return ok;
  });
  SetJpkRebuilder("JPK_PKPIR", [](const JpkRebuild& r, std::vector<JpkFile>& files) {
    ForgetRebuilt();
    FirmRecord firm;
    if (!firm.Load(r.firmId)) return false;
    JpkOutFile out;
    WriteJpkPkpir(r.firmId, firm, r.firstDay, r.lastDay, r.variant, &out);
    const bool ok = TakeOut(out, files);
    Remember(files);
    return ok;
  });
  SetJpkRebuilder("JPK_EWP", [](const JpkRebuild& r, std::vector<JpkFile>& files) {
    ForgetRebuilt();
    FirmRecord firm;
    if (!firm.Load(r.firmId)) return false;
    JpkOutFile out;
    WriteJpkEwp(r.firmId, firm, r.firstDay, r.lastDay, r.variant, r.assetListMode, &out);
    const bool ok = TakeOut(out, files);
    Remember(files);
    return ok;
  });
  SetJpkRebuilder("JPK_FA", [](const JpkRebuild& r, std::vector<JpkFile>& files) {
    ForgetRebuilt();
    FirmRecord firm;
    if (!firm.Load(r.firmId)) return false;
    std::vector<JpkOutFile> outs;
    WriteJpkFa(r.firmId, firm, r.series, r.firstDay, r.lastDay, &outs, nullptr, r.variant);
    for (JpkOutFile& out : outs) TakeOut(out, files);
    Remember(files);
    return !files.empty();
  });

  // The JPK_V7 sheet for stored files of the register.
  SetStoredJpkV7Opener([](const JpkRowRef& row) {
    OpenStoredJpkV7(row.firmId, row.rowId, row.symbol, row.lastDay, row.ref, row.edekFlag == 1);
  });

  // The firm list's commands.
  RegisterFirmOperation(firmcmd::kJpkV7, [](FirmCall& call) {
    OpenJpkV7Sheet(call.row.id, 0, 0);
    return true;
  });
  RegisterFirmOperation(firmcmd::kJpkVat, [](FirmCall& call) {
    if (!call.record) return false;
    WriteJpkVat(call.row.id, *call.record, 0, 0, -1, nullptr);
    return true;
  });
  RegisterFirmOperation(firmcmd::kJpkPkpir, [](FirmCall& call) {
    if (!call.record) return false;
    WriteJpkPkpir(call.row.id, *call.record, FirstDayOf(call.year, call.firstMonth),
                  PackedLastDayOfMonth(call.year, call.lastMonth), -1, nullptr);
    return true;
  });
  RegisterFirmOperation(firmcmd::kJpkEwp, [](FirmCall& call) {
    if (!call.record) return false;
    WriteJpkEwp(call.row.id, *call.record, FirstDayOf(call.year, call.firstMonth),
                PackedLastDayOfMonth(call.year, call.lastMonth), -1, 0, nullptr);
    return true;
  });

  // The invoices window's JPK_FA of its series; the writer asks the period.
  SetInvoicesJpkFaCommand([](std::int32_t firmId, const FirmRecord& firm, const std::string& series) {
    WriteJpkFa(firmId, firm, series, 0, 0, nullptr, nullptr, -1);
  });

  // The documents window's JPK_V7 (its month) and JPK_VAT.
  RegisterDocumentsCommand(doccmd::kJpkV7, [](const DocumentsCall& call) {
    OpenJpkV7Sheet(call.firmId, call.year, call.month);
  });
  RegisterDocumentsCommand(doccmd::kJpkVat, [](const DocumentsCall& call) {
    if (call.firm) WriteJpkVat(call.firmId, *call.firm, 0, 0, -1, nullptr);
  });
}
