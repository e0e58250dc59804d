#include "baseui/report/export/odsexport.h"

// The fixed parts of the package.

const std::string& OdsManifestText() {
  static const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">\n"
      " <manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\""
      " manifest:full-path=\"/\"/>\n"
      " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n"
      " <manifest:file-entry manifest:media-type=\"text/xml\" "
      "manifest:full-path=\"content.xml\"/>\n"
      " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"meta.xml\"/>\n"
      "</manifest:manifest>\n";
  return text;
}

const std::string& OdsStylesText() {
  static const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-styles"
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
      " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
      " office:version=\"1.1\">\n"
      " <office:font-face-decls>\n"
      "  <style:font-face style:name=\"Arial\" svg:font-family=\"Arial\""
      " style:font-family-generic=\"swiss\" style:font-pitch=\"variable\"/>\n"
      " </office:font-face-decls>\n"
      " <office:styles>\n"
      "  <number:number-style style:name=\"N0\">\n"
      "   <number:number number:min-integer-digits=\"1\"/>\n"
      "  </number:number-style>\n"
      "  <style:style style:name=\"ce\" style:family=\"table-cell\" style:data-style-name=\"N0\">\n"
      "   <style:table-cell-properties fo:background-color=\"transparent\""
      " style:vertical-align=\"automatic\"/>\n"
      "   <style:text-properties style:font-name=\"Arial\" fo:font-size=\"10pt\""
      " fo:color=\"#000000\"/>\n"
      "  </style:style>\n"
      " </office:styles>\n"
      " <office:automatic-styles>\n"
      "  <style:page-layout style:name=\"pm1\">\n"
      "   <style:page-layout-properties fo:margin-top=\"0.3in\" fo:margin-bottom=\"0.3in\""
      " fo:margin-left=\"0.7in\" fo:margin-right=\"0.7in\"/>\n"
      "   <style:header-style>\n"
      "    <style:header-footer-properties fo:min-height=\"0.45in\" fo:margin-left=\"0.7in\""
      " fo:margin-right=\"0.7in\"/>\n"
      "   </style:header-style>\n"
      "   <style:footer-style>\n"
      "    <style:header-footer-properties fo:min-height=\"0.45in\" fo:margin-left=\"0.7in\""
      " fo:margin-right=\"0.7in\"/>\n"
      "   </style:footer-style>\n"
      "  </style:page-layout>\n"
      " </office:automatic-styles>\n"
      " <office:master-styles>\n"
      "  <style:master-page style:name=\"mp1\" style:page-layout-name=\"pm1\">\n"
      "   <style:header/>\n"
      "   <style:header-left style:display=\"false\"/>\n"
      "   <style:footer/>\n"
      "   <style:footer-left style:display=\"false\"/>\n"
      "  </style:master-page>\n"
      " </office:master-styles>\n"
      "</office:document-styles>\n";
  return text;
}
