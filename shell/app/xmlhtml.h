#pragma once

#include <string>

// Shows an XML document as a web page: transforms it with the style sheet
// <name>.xsl beside the program, writes the page as a temporary UTF-8 .html
// file (deleted at exit) and opens it in the browser. Failures are told.
void ShowXmlAsHtml(const std::string& xml, const std::string& styleSheetName);
