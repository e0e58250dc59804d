#pragma once

// The filled PDF of a form's printout as the kit makes it: a form file with a
// field at every position the writer fills, over a blank one-page form, in a
// temporary folder; the produced file checked by qpdf and read as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "docgen/forms/makesth.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdfpage.h"
#include "edeclarations/kit/edekkit.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "shell/web/producedfiles.h"

// The names of the fields a printout fills, as the printed form names them.
class FieldNameRecorder : public CMakeSth {
 public:
  bool SetField(const std::string& name, const std::string& value) override {
    if (!value.empty()) names.push_back(!name.empty() && name[0] >= '0' && name[0] <= '9' ? "P" + name : name);
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    for (std::size_t i = 1; i < checks.size(); ++i)
      if (checks[i] != '0') SetField(name + "_" + std::to_string(i), "X");
    return true;
  }
  std::vector<std::string> names;
};

struct FilledPdf {
  bool printed = false;
  bool sound = false;  // qpdf --check passed
  std::string text;
};

inline FilledPdf PrintFilledPdf(EdekEdition edition, const std::function<bool(CMakeSth&)>& write) {
  FilledPdf result;
  FieldNameRecorder recorder;
  if (!write(recorder)) return result;
  std::string frm = "~10\r\n@normalny\t12\tL\t\t\r\n#1\t10\t5\r\n";
  int y = 30;
  for (const std::string& name : recorder.names) {
    frm += name + "\t0\t20\t" + std::to_string(y) + "\t100\r\n";
    y += 8;
  }
  kalder::testing::TempDir forms;
  kalder::testing::WriteFile(forms.file("FORM.frm"), frm);
  {
    PdfDocument pdf("test", "", "", false);
    if (!pdf.Open("FORM")) return result;
    PdfPage page(1024);
    page.BeginText();
    page.SelectFont(PdfFont::Helvetica, 12);
    page.ShowText(50, 800, edition.symbol);
    page.EndText();
    const std::uint16_t s = pdf.AddPage(page);
    pdf.ComposePage(&s, 1);
    if (!pdf.Finish()) return result;
    std::filesystem::copy_file(pdf.GetPath(), forms.file("FORM.PDF"));
  }
  TheProducedFiles().Clear();
  edition.formFile = forms.file("FORM.frm");
  EdekTarget target;
  target.id = 7;
  target.firstDay = MakePackedDate(2024, 1, 1);
  target.lastDay = MakePackedDate(2024, 12, 31);
  target.pdfPassword = "";
  result.printed = PrintEdekForm(edekcmd::kPrintFilledPdf, edition, target, write);
  const auto& produced = TheProducedFiles().Files();
  if (!result.printed || produced.size() != 1) return result;
  const std::string path = produced[0].path;
  result.sound = kalder::testing::RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?") == "0\n";
  result.text = kalder::testing::RunCommand("pdftotext '" + path + "' -");
  return result;
}
