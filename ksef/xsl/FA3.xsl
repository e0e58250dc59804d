<?xml version="1.0" encoding="UTF-8"?>
<!-- The page of a structured invoice of variant 3: the ministry's own style
     sheet styl_FA(3).xsl (beside the program, unchanged), in the page frame
     and title block its shared templates would give; those are imported
     from crd.gov.pl, which the program never fetches. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tns="http://crd.gov.pl/wzor/2025/06/25/13775/" exclude-result-prefixes="tns">
  <xsl:import href="styl_FA(3).xsl"/>
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title><xsl:call-template name="TytulDokumentu"/></title>
        <style type="text/css">
          body { font-family: sans-serif; font-size: 10pt; margin: 2em; }
          h1.nazwa { font-size: 14pt; margin: 0.5em 0; }
          table { border-collapse: collapse; }
          td, th { padding: 2px 6px; vertical-align: top; }
          .naglowek td { border: none; }
          .kod-formularza { font-size: 14pt; font-weight: bold; }
          .niewypelniane, .niewypelnianeopisy { background-color: #E8E8E8; border: 1px solid black; font-size: 0.9em; }
          .wypelniane { border: 1px solid black; }
          .normalna, .white-space { white-space: pre-wrap; }
          .prawne { font-size: 0.8em; margin-bottom: 1em; }
        </style>
        <xsl:call-template name="StyleDlaFormularza"/>
      </head>
      <body>
        <xsl:apply-templates select="tns:Faktura"/>
      </body>
    </html>
  </xsl:template>

  <!-- The title block of the form: its name and legal bases. -->
  <xsl:template name="NaglowekTytulowy">
    <xsl:param name="uzycie"/>
    <xsl:param name="nazwa"/>
    <xsl:param name="podstawy-prawne"/>
    <div>
      <xsl:if test="$uzycie = 'deklaracja'">
        <xsl:attribute name="class">tlo-formularza</xsl:attribute>
      </xsl:if>
      <xsl:if test="$nazwa">
        <h1 class="nazwa"><xsl:copy-of select="$nazwa"/></h1>
      </xsl:if>
    </div>
    <xsl:if test="$podstawy-prawne">
      <div class="prawne"><xsl:copy-of select="$podstawy-prawne"/></div>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
