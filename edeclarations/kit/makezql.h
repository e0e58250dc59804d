#pragma once

#include <string>

#include "docgen/forms/makesth.h"

// The outside forms program: a declaration form's positions handed to its
// library, which shows the filled form in its own viewer. Nothing is written
// to disk.

// The form name the outside program knows an edition by: the program's
// settings, section "Formularze ZQL", under the edition's name ("PIT-11(17)");
// def (the short name, "P11_17") when not set.
std::string GetZqlFormsSetting(const std::string& key, const std::string& def);

// The library's full path: Kalder.ini [Formularze] katalog, when it names an
// absolute folder, and the file "VORNA32.so"; empty otherwise.
std::string FormsProgramLibraryPath();

// Loads the library (told when it is missing, cannot be loaded or lacks an
// entry point), shows the data in a new form of the symbol and unloads it.
// Texts go to the library in Windows-1250. False when nothing was shown.
bool ShowFormsProgramForm(const std::string& symbol, const std::string& title, const std::string& text,
                          void* window, int viewFlag, int extra);

// Collects "name=value" lines (CR LF) in the order written, a leading "p"
// before a name that starts with a digit; Make hands them to the library.
class CMakeZql : public CMakeSth {
 public:
  CMakeZql(const std::string& symbol, const std::string& title, void* window, int viewFlag, int extra);
  ~CMakeZql() override;

  bool Open(const std::string& text) override;
  // An empty value writes nothing.
  bool SetField(const std::string& name, const std::string& value) override;
  // The check string as it is ("010").
  bool SetCheckField(const std::string& name, const std::string& checks) override;
  void Clear() override;
  bool Make() override;

  // The collected data (UTF-8; converted when handed over).
  const std::string& GetText() const { return m_text; }

 private:
  std::string m_symbol;
  std::string m_title;
  std::string m_text;
  void* m_window;
  int m_viewFlag;
  int m_extra;
};

// Installs the kit's printer of 41987 when the library is there, so the
// command stays disabled otherwise; true when installed.
bool InstallFormsProgramPrinter();
