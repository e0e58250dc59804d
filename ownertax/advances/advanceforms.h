#pragma once

#include <string>

#include "edeclarations/kit/edekform.h"
#include "edeclarations/kit/makezql.h"
#include "ownertax/advances/pit5base.h"

class CMakeSth;

// The positions of the PIT-5 and PIT-5L forms and of their attachments
// PIT-5/A and PIT-5/X, written into the outputs of the print commands and of
// the export. Modes: 0 the forms (the NIP with dashes), 1 the list of
// positions, 2 the outside forms program and the export ('.' and no
// grouping).

// The relief question (and, for PIT-5L, the health question): false when the
// user declines to fill a form that has no positions for them.
bool AskAdvanceFormQuestions(const PIT5Base& sheet);

// The main form's positions.
bool WriteAdvanceMainForm(const PIT5Base& sheet, CMakeSth& out, int mode);
// Whether lines remain for PIT-5/A pages, and how many pages they fill.
bool HasAttachmentLines(const PIT5Base& sheet);
int AttachmentPageCount(const PIT5Base& sheet);
// Writes the PIT-5/A pages one after another: each page after Clear, made
// with Make; the last one is left unmade unless makeLast.
bool WriteAttachmentPages(const PIT5Base& sheet, CMakeSth& out, int mode, bool makeLast);
// The PIT-5/X positions.
bool WriteInventoryForm(const PIT5Base& sheet, CMakeSth& out, int mode);

// The whole filling after the questions: the main form, the PIT-5/A pages (asked
// unless quiet) and the PIT-5/X (when checked, asked unless quiet), each
// output opened, made and entered among the owner's produced files. False
// when nothing was written.
bool FillAdvanceForms(const PIT5Base& sheet, CMakeSth& main, CMakeSth& pit5a, CMakeSth& pit5x,
                      int mode, bool quiet);

// The editions the print commands fill: 0 the main form, 1 PIT-5/A, 2 PIT-5/X.
EdekEdition AdvanceFormEdition(const PIT5Base& sheet, int form);
// The owner's declaration target of the sheet's month for one of its forms;
// the filled PDF form is locked with the owner's text (GetOwnerNameById). In
// the outside forms program the main form is titled with the sheet's
// caption, the attachments "PIT-5/A" and "PIT-5/X".
EdekTarget AdvanceFormTarget(const PIT5Base& sheet, int form);
// The built-in symbols of the sheet's forms in the outside forms program
// ("PIT5_15"), and the symbols the program's settings give for them.
std::string ZqlDefaultSymbol(const PIT5Base& sheet, int form);
std::string ZqlSymbol(const PIT5Base& sheet, int form);
