<?xml version="1.0" encoding="UTF-8"?>
<!-- A plain readable page of a KSeF session receipt: its own data, then one
     table row per document it names. Element names are matched without their
     namespace, so that receipts of every version read. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>UPO <xsl:value-of select="*/*[local-name()='NumerReferencyjnySesji']"/></title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; margin: 2em; }
          h1 { font-size: 14pt; }
          h2 { font-size: 11pt; margin-top: 1.5em; border-bottom: 1px solid #888; }
          table { border-collapse: collapse; }
          td, th { border: 1px solid #aaa; padding: 2px 6px; vertical-align: top; }
          th { background: #eee; text-align: left; }
        </style>
      </head>
      <body>
        <h1>Urzędowe Poświadczenie Odbioru</h1>
        <table>
          <xsl:for-each select="*/*[not(*) and local-name()!='Dokument']">
            <tr><th><xsl:value-of select="local-name()"/></th><td><xsl:value-of select="."/></td></tr>
          </xsl:for-each>
        </table>
        <xsl:for-each select="*/*[* and local-name()!='Dokument']">
          <h2><xsl:value-of select="local-name()"/></h2>
          <table>
            <xsl:for-each select=".//*[not(*)]">
              <tr><th><xsl:value-of select="local-name()"/></th><td><xsl:value-of select="."/></td></tr>
            </xsl:for-each>
          </table>
        </xsl:for-each>
        <xsl:variable name="documents" select="*/*[local-name()='Dokument']"/>
        <xsl:if test="$documents">
          <h2>Dokumenty</h2>
          <table>
            <tr>
              <xsl:for-each select="$documents[1]/*">
                <th><xsl:value-of select="local-name()"/></th>
              </xsl:for-each>
            </tr>
            <xsl:for-each select="$documents">
              <tr>
                <xsl:for-each select="*">
                  <td><xsl:value-of select="."/></td>
                </xsl:for-each>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
