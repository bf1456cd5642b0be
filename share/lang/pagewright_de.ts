<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name></name>
    <message id="strEnterPageAddress">
        <source>Please enter your web page address</source>
        <translation>Bitte geben Sie die Adresse Ihrer Webseite ein</translation>
    </message>
    <message id="strDomainNotFoundCaption">
        <source>Domain not found</source>
        <translation>Domain nicht gefunden</translation>
    </message>
    <message id="strAddPageAndKeyword">
        <source>Add at least one web page and keyword</source>
        <translation>Fügen Sie mindestens eine Webseite und ein Keyword hinzu</translation>
    </message>
    <message id="strAddKeyword">
        <source>Add at least one keyword</source>
        <translation>Fügen Sie mindestens ein Keyword hinzu</translation>
    </message>
    <message id="strAddPage">
        <source>Add at least one web page</source>
        <translation>Fügen Sie mindestens eine Webseite hinzu</translation>
    </message>
    <message id="strCanNotCreateWorkingDirectory">
        <source>Cannot create the working directory</source>
        <translation>Das Arbeitsverzeichnis kann nicht angelegt werden</translation>
    </message>
    <message id="strDomainLabel">
        <source>Domain : </source>
        <translation>Domain : </translation>
    </message>
    <message id="strNotFound">
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message id="strContinueAnalysis">
        <source>Do you want to continue Web page analysis?</source>
        <translation>Möchten Sie die Analyse der Webseite fortsetzen?</translation>
    </message>
    <message id="strValidation_Valid">
        <source>No errors</source>
        <translation>Keine Fehler</translation>
    </message>
    <message id="strValidation_Could_Not_Check">
        <source>Not checked</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message id="strValidation_Fail">
        <source>Page not found</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message id="strValidation_Unreachable">
        <source>the validator could not be reached: %1</source>
        <translation>der Validator war nicht erreichbar: %1</translation>
    </message>
    <message id="strValidation_Answered_Error">
        <source>the validator answered HTTP status %1</source>
        <translation>der Validator antwortete mit dem HTTP-Status %1</translation>
    </message>
    <message id="strValidation_No_Answer_In_Time">
        <source>the validator did not answer within %1 seconds</source>
        <translation>der Validator hat nicht innerhalb von %1 Sekunden geantwortet</translation>
    </message>
    <message id="strUnsupportedAddress">
        <source>The address &quot;%1&quot; cannot be analysed: only http, https and file addresses can.</source>
        <translation>Die Adresse „%1“ kann nicht analysiert werden: Nur http-, https- und file-Adressen sind möglich.</translation>
    </message>
    <message id="strAddressIsFolder">
        <source>&quot;%1&quot; is a folder, not a page.</source>
        <translation>„%1“ ist ein Ordner, keine Seite.</translation>
    </message>
    <message id="strFileNotFound">
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation>Die Datei „%1“ existiert nicht.</translation>
    </message>
    <message id="strBlankKeyword">
        <source>Keyword box %1 holds a keyword of blanks only.</source>
        <translation>Keyword-Feld %1 enthält ein Keyword, das nur aus Leerzeichen besteht.</translation>
    </message>
    <message id="strTooManyKeywords">
        <source>At most %1 keywords can be analysed at once, not %2.</source>
        <translation>Höchstens %1 Keywords können auf einmal analysiert werden, nicht %2.</translation>
    </message>
    <message id="strWorkingDirectoryInUse">
        <source>The folder %1 is in use by another analysis.</source>
        <translation>Der Ordner %1 wird von einer anderen Analyse verwendet.</translation>
    </message>
    <message id="strForeignEntry">
        <source>Cannot use the folder %1: %2 was not written by Pagewright and is left as it is.</source>
        <translation>Der Ordner %1 kann nicht verwendet werden: %2 wurde nicht von Pagewright geschrieben und bleibt unverändert.</translation>
    </message>
    <message id="strBrowserNotStarted">
        <source>The browser that loads the pages could not be started: %1</source>
        <translation>Der Browser, der die Seiten lädt, konnte nicht gestartet werden: %1</translation>
    </message>
    <message id="strTitleFullReport">
        <source>Optimization Report</source>
        <translation>Optimierungsbericht</translation>
    </message>
    <message id="strSubtitleFullReport">
        <source>Complete web page analysis report</source>
        <translation>Vollständige Analyse der Webseite</translation>
    </message>
    <message id="strTitleQuality">
        <source>Quality and Performance</source>
        <translation>Qualität und Leistung</translation>
    </message>
    <message id="strSubtitleQuality">
        <source>Check the quality and performance of your web page and your competitors' pages</source>
        <translation>Prüfen Sie Qualität und Leistung Ihrer Webseite und der Ihrer Mitbewerber</translation>
    </message>
    <message id="strTitleKeywords">
        <source>Keyword Density Analysis</source>
        <translation>Keyword-Dichte-Analyse</translation>
    </message>
    <message id="strSubtitleKeywords">
        <source>Check keyword use on your page and compare it against competitors</source>
        <translation>Prüfen Sie, wie Ihre Seite Keywords verwendet, und vergleichen Sie sie mit Ihren Mitbewerbern</translation>
    </message>
    <message id="strTitleDensCharts">
        <source>Keyword Density Charts</source>
        <translation>Diagramme zur Keyword-Dichte</translation>
    </message>
    <message id="strSubtitleDensCharts">
        <source>Visually compare keyword use with your competitors</source>
        <translation>Vergleichen Sie die Verwendung der Keywords anschaulich mit Ihren Mitbewerbern</translation>
    </message>
    <message id="strTitleWordCloud">
        <source>Word Cloud</source>
        <translation>Wortwolke</translation>
    </message>
    <message id="strSubtitleWordCloud">
        <source>Keyword weights visualized</source>
        <translation>Die Gewichtung der Keywords auf einen Blick</translation>
    </message>
    <message id="strTitleSpider">
        <source>Search Spider View</source>
        <translation>Suchmaschinen-Ansicht</translation>
    </message>
    <message id="strSubtitleSpider">
        <source>This is how search engines see web pages</source>
        <translation>So sehen Suchmaschinen Webseiten</translation>
    </message>
    <message id="strMore">
        <source>more</source>
        <translation>mehr</translation>
    </message>
    <message id="strSuggestionText">
        <source>suggestion</source>
        <translation>Vorschlag</translation>
    </message>
    <message id="SeoGuidePath">
        <source>/guide/SeoGuide.html</source>
        <translation>/guide/SeoGuide_de.html</translation>
    </message>
    <message id="strReportCreatedWith">
        <source>Report created with &lt;a href="%1" target="_blank"&gt;Pagewright&lt;/a&gt;</source>
        <translation>Bericht erstellt mit &lt;a href="%1" target="_blank"&gt;Pagewright&lt;/a&gt;</translation>
    </message>
    <message id="strReportCopyright">
        <source>Copyright &amp;copy; %1 %2. All rights reserved.</source>
        <translation>Copyright &amp;copy; %1 %2. Alle Rechte vorbehalten.</translation>
    </message>
    <message id="strQualityAndPerformance">
        <source>Quality &amp;amp; Performance</source>
        <translation>Qualität &amp;amp; Leistung</translation>
    </message>
    <message id="strKeywordDensityTitle">
        <source>Keyword Density</source>
        <translation>Keyword-Dichte</translation>
    </message>
    <message id="strDensityCharts">
        <source>Density Charts</source>
        <translation>Dichte-Diagramme</translation>
    </message>
    <message id="strWordCloudView">
        <source>Word Cloud</source>
        <translation>Wortwolke</translation>
    </message>
    <message id="strSpiderView">
        <source>Spider View</source>
        <translation>Suchmaschinen-Ansicht</translation>
    </message>
    <message id="strKeywordCloud">
        <source>Keyword Cloud</source>
        <translation>Keyword-Wolke</translation>
    </message>
    <message id="strSuggestions">
        <source>Suggestions</source>
        <translation>Vorschläge</translation>
    </message>
    <message id="strCompetitor">
        <source>Competitor</source>
        <translation>Mitbewerber</translation>
    </message>
    <message id="strRunAnalysed">
        <source>Analysed</source>
        <translation>Analysiert</translation>
    </message>
    <message id="strRunPages">
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message id="strRunKeywords">
        <source>Keywords</source>
        <translation>Schlüsselwörter</translation>
    </message>
    <message id="strRunEngines">
        <source>Search engines</source>
        <translation>Suchmaschinen</translation>
    </message>
    <message id="strRunLookups">
        <source>Look-ups</source>
        <translation>Abfragen</translation>
    </message>
    <message id="strRunNone">
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message id="strLookupValidation">
        <source>markup validation</source>
        <translation>Markup-Prüfung</translation>
    </message>
    <message id="strLookupSearch">
        <source>search positions</source>
        <translation>Suchmaschinenpositionen</translation>
    </message>
    <message id="strLookupRank">
        <source>popularity</source>
        <translation>Beliebtheit</translation>
    </message>
    <message id="strLookupDone">
        <source>%1: done</source>
        <translation>%1: erledigt</translation>
    </message>
    <message id="strLookupOff">
        <source>%1: switched off</source>
        <translation>%1: ausgeschaltet</translation>
    </message>
    <message id="strLookupFailed">
        <source>%1: failed for %2 of %3</source>
        <translation>%1: fehlgeschlagen bei %2 von %3</translation>
    </message>
    <message id="strErrorAnswerYourPage">
        <source>Your page %1 answered with HTTP status %2: this report describes the server's error page, not your page. Check the address.</source>
        <translation>Ihre Seite %1 hat mit dem HTTP-Status %2 geantwortet: dieser Bericht beschreibt die Fehlerseite des Servers, nicht Ihre Seite. Prüfen Sie die Adresse.</translation>
    </message>
    <message id="strErrorAnswerCompetitor">
        <source>The competitor's page %1 answered with HTTP status %2: its figures are those of the server's error page.</source>
        <translation>Die Seite des Mitbewerbers %1 hat mit dem HTTP-Status %2 geantwortet: ihre Werte sind die der Fehlerseite des Servers.</translation>
    </message>
    <message id="strYourWebPage">
        <source>Your web page</source>
        <translation>Ihre Webseite</translation>
    </message>
    <message id="Sugg_Introductory_Single_Site">
        <source>&lt;b&gt;Important:&lt;/b&gt; For best results you should compare your site to one or two competitors that rank higher than your site in search results. Pagewright can compare the sites to point out the parts that are better optimized in competing sites and suggest the ways to improve them in your site.</source>
        <translation>&lt;b&gt;Wichtig:&lt;/b&gt; Die besten Ergebnisse erzielen Sie, wenn Sie Ihre Website mit einem oder zwei Mitbewerbern vergleichen, die in den Suchergebnissen besser platziert sind als Ihre Website. Pagewright vergleicht die Websites, zeigt, welche Teile bei den Mitbewerbern besser optimiert sind, und schlägt vor, wie Sie diese auf Ihrer Website verbessern können.</translation>
    </message>
    <message id="Sugg_Introductory_With_Competitors">
        <source>&lt;b&gt;Important:&lt;/b&gt; Please note that while it is important to implement as many suggestions as you can, it is more important to have &lt;b&gt;meaningful content&lt;/b&gt;. Do not artificially flood your web page with keywords just to outperform every single metric. Search engines are smart enough to detect so-called keyword stuffing and penalize such efforts. Rather make sure that you have &lt;b&gt;meaningful content that reads naturally&lt;/b&gt; and come close or overcome your competitors in those metrics where it is possible without artificial keyword stuffing.</source>
        <translation>&lt;b&gt;Wichtig:&lt;/b&gt; Es ist zwar wichtig, möglichst viele Vorschläge umzusetzen, noch wichtiger sind aber &lt;b&gt;aussagekräftige Inhalte&lt;/b&gt;. Überfrachten Sie Ihre Webseite nicht künstlich mit Keywords, nur um bei jeder einzelnen Kennzahl vorne zu liegen. Suchmaschinen erkennen sogenanntes Keyword-Stuffing zuverlässig und strafen es ab. Sorgen Sie lieber für &lt;b&gt;aussagekräftige Inhalte, die sich natürlich lesen&lt;/b&gt;, und kommen Sie Ihren Mitbewerbern bei den Kennzahlen nahe oder übertreffen Sie sie dort, wo das ohne künstliches Keyword-Stuffing möglich ist.</translation>
    </message>
    <message id="strWhatIsKeywordWeight">
        <source>Keyword weight (also called keyword density) shows what percentage of the textual content consists of your keyword.</source>
        <translation>Die Keyword-Gewichtung (auch Keyword-Dichte genannt) gibt an, welcher Anteil des Textinhalts aus Ihrem Keyword besteht.</translation>
    </message>
    <message id="strWhatIsKeywordProminence">
        <source>Keyword prominence specifies the location (i.e. placement) of a given keyword. The higher up in the page a particular word is, the more prominent it is and thus the more weight that word is assigned by the search engine when that word matches a keyword search done by a search engine user.</source>
        <translation>Die Keyword-Prominenz beschreibt, wo ein Keyword auf der Seite steht. Je weiter oben ein Wort auf der Seite steht, desto prominenter ist es und desto mehr Gewicht gibt ihm die Suchmaschine, wenn es zu einer Suchanfrage eines Nutzers passt.</translation>
    </message>
    <message id="strWordCount">
        <source>Word Count</source>
        <translation>Wortanzahl</translation>
    </message>
    <message id="strKeywordCount">
        <source>Keyword Count</source>
        <translation>Keyword-Anzahl</translation>
    </message>
    <message id="strKeywordWeight">
        <source>Keyword Weight</source>
        <translation>Keyword-Gewichtung</translation>
    </message>
    <message id="strKeywordProminence">
        <source>Keyword Prominence</source>
        <translation>Keyword-Prominenz</translation>
    </message>
    <message id="strKeywordDensity">
        <source>Keyword density</source>
        <translation>Keyword-Dichte</translation>
    </message>
    <message id="strSuggestion">
        <source>Suggestion</source>
        <translation>Vorschlag</translation>
    </message>
    <message id="strChartsNeedCompetitors">
        <source>Compare your site to at least one competitor to generate keyword density comparison charts.</source>
        <translation>Vergleichen Sie Ihre Website mit mindestens einem Mitbewerber, um Vergleichsdiagramme zur Keyword-Dichte zu erstellen.</translation>
    </message>
    <message id="strChartsNeedKeywords">
        <source>Keyword density comparison charts were not generated because none of the sites contain any of the specified keywords.</source>
        <translation>Es wurden keine Vergleichsdiagramme zur Keyword-Dichte erstellt, weil keine der Websites eines der angegebenen Keywords enthält.</translation>
    </message>
    <message id="strWords">
        <source>words</source>
        <translation>Wörter</translation>
    </message>
    <message id="strSeconds">
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message id="strError">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="strLocalFile">
        <source>Local file</source>
        <translation>Lokale Datei</translation>
    </message>
    <message id="strBelowPage2">
        <source>Below page 2</source>
        <translation>Unterhalb von Seite 2</translation>
    </message>
    <message id="strPage">
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message id="strAlexaRank">
        <source>Alexa Rank</source>
        <translation>Alexa-Rang</translation>
    </message>
    <message id="strWordCountText">
        <source>Word count</source>
        <translation>Wortanzahl</translation>
    </message>
    <message id="strMetaDescription">
        <source>Meta description</source>
        <translation>Meta-Beschreibung</translation>
    </message>
    <message id="strPageLoadTime">
        <source>Page load time</source>
        <translation>Ladezeit der Seite</translation>
    </message>
    <message id="strW3CValidationResults">
        <source>W3C validation results</source>
        <translation>Ergebnisse der W3C-Validierung</translation>
    </message>
    <message id="strInboundLinkCount">
        <source>Inbound link count</source>
        <translation>Anzahl eingehender Links</translation>
    </message>
    <message id="strOutboundLinkCount">
        <source>Outbound link count</source>
        <translation>Anzahl ausgehender Links</translation>
    </message>
    <message id="strSearchEnginePosition">
        <source>Search Engine Position</source>
        <translation>Position in Suchmaschinen</translation>
    </message>
    <message id="strKeywordPresence">
        <source>Keyword Presence</source>
        <translation>Vorkommen der Keywords</translation>
    </message>
    <message id="strTitle">
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message id="strMetaDescriptionTitle">
        <source>Meta Description</source>
        <translation>Meta-Beschreibung</translation>
    </message>
    <message id="strMetaKeywords">
        <source>Meta Keywords</source>
        <translation>Meta-Keywords</translation>
    </message>
    <message id="strSuggestionsForImprovement">
        <source>Suggestions for improvement</source>
        <translation>Verbesserungsvorschläge</translation>
    </message>
    <message id="strSuggestionsSubtitle">
        <source>Here is a list of things you can do to improve your results</source>
        <translation>Mit diesen Maßnahmen können Sie Ihre Ergebnisse verbessern</translation>
    </message>
    <message id="strGeneral">
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message id="Sugg_Need_More_Words_In_Page">
        <source>Add more text so that your page contains at least 200 words. Anything over 1000 words, however, will not give any further improvement. Make sure that your content is relevant and unique. Do not use duplicate content from another page as this may exclude your page from search results as a duplicate.</source>
        <translation>Ergänzen Sie Text, sodass Ihre Seite mindestens 200 Wörter enthält. Mehr als 1000 Wörter bringen allerdings keine weitere Verbesserung. Achten Sie darauf, dass Ihre Inhalte relevant und einzigartig sind. Übernehmen Sie keine Inhalte von anderen Seiten, denn als Duplikat kann Ihre Seite aus den Suchergebnissen ausgeschlossen werden.</translation>
    </message>
    <message id="Sugg_Empty_Meta_Description_General">
        <source>Use META description tag to describe your page in 15 to 30 words. Make sure that each page of your website contains unique META description. Some search engines may use META description when displaying your page in search results. Good description will increase the likelihood that a potential visitor will click on your link.</source>
        <translation>Beschreiben Sie Ihre Seite mit dem META-Description-Tag in 15 bis 30 Wörtern. Achten Sie darauf, dass jede Seite Ihrer Website eine eigene META-Beschreibung hat. Manche Suchmaschinen zeigen die META-Beschreibung in den Suchergebnissen an. Eine gute Beschreibung erhöht die Wahrscheinlichkeit, dass potenzielle Besucher auf Ihren Link klicken.</translation>
    </message>
    <message id="Sugg_Short_Meta_Description">
        <source>Your META description is very short. Describe your page in 15 to 30 words. Make sure that each page of your website contains unique META description. Some search engines may use META description when displaying search results. Good description will increase the likelihood that a potential visitor will click on your link.</source>
        <translation>Ihre META-Beschreibung ist sehr kurz. Beschreiben Sie Ihre Seite in 15 bis 30 Wörtern. Achten Sie darauf, dass jede Seite Ihrer Website eine eigene META-Beschreibung hat. Manche Suchmaschinen zeigen die META-Beschreibung in den Suchergebnissen an. Eine gute Beschreibung erhöht die Wahrscheinlichkeit, dass potenzielle Besucher auf Ihren Link klicken.</translation>
    </message>
    <message id="Sugg_Long_Meta_Description">
        <source>Your META description is rather long. It is best to describe your page in 15 to 30 words. Make sure that each page of your website contains unique META description. Some search engines may use META description when displaying search results. Good description will increase the likelihood that a potential visitor will click on your link.</source>
        <translation>Ihre META-Beschreibung ist recht lang. Am besten beschreiben Sie Ihre Seite in 15 bis 30 Wörtern. Achten Sie darauf, dass jede Seite Ihrer Website eine eigene META-Beschreibung hat. Manche Suchmaschinen zeigen die META-Beschreibung in den Suchergebnissen an. Eine gute Beschreibung erhöht die Wahrscheinlichkeit, dass potenzielle Besucher auf Ihren Link klicken.</translation>
    </message>
    <message id="Sugg_Page_Download_Time">
        <source>Your web page is &lt;b&gt;very&lt;/b&gt; slow. Make your web page faster by optimizing the code or reducing the amount of information, especially the number and size of images. An average visitor will abandon a website if it does not load within 7 seconds.</source>
        <translation>Ihre Webseite ist &lt;b&gt;sehr&lt;/b&gt; langsam. Machen Sie sie schneller, indem Sie den Code optimieren oder die Datenmenge verringern, vor allem Anzahl und Größe der Bilder. Ein durchschnittlicher Besucher verlässt eine Website, wenn sie nicht innerhalb von 7 Sekunden geladen ist.</translation>
    </message>
    <message id="Sugg_W3C_Errors">
        <source>Your web page code contains syntax errors. Try fixing as many as you can. Syntax errors may negatively affect your search engine optimization performance.</source>
        <translation>Der Code Ihrer Webseite enthält Syntaxfehler. Beheben Sie so viele wie möglich. Syntaxfehler können sich negativ auf Ihre Suchmaschinenoptimierung auswirken.</translation>
    </message>
    <message id="Sugg_No_inbound_Links">
        <source>Your page has no backlinks (incoming links). The search engines rank pages that are linked to from other sites higher than pages without backlinks. Having no backlinks at all might get your page removed from the search engine index altogether.</source>
        <translation>Ihre Seite hat keine Backlinks (eingehende Links). Suchmaschinen bewerten Seiten, auf die andere Websites verlinken, höher als Seiten ohne Backlinks. Ganz ohne Backlinks kann Ihre Seite sogar vollständig aus dem Index der Suchmaschine entfernt werden.</translation>
    </message>
    <message id="Sugg_few_inbound_Links">
        <source>Your page has fewer backlinks (incoming links) than your competitors. The search engines rank pages that are linked to from other sites higher than pages without backlinks. The more relevant links from &lt;b&gt;popular, high quality websites&lt;/b&gt; your site gets, the more valuable it will be considered by search engines.</source>
        <translation>Ihre Seite hat weniger Backlinks (eingehende Links) als Ihre Mitbewerber. Suchmaschinen bewerten Seiten, auf die andere Websites verlinken, höher als Seiten ohne Backlinks. Je mehr relevante Links von &lt;b&gt;beliebten, hochwertigen Websites&lt;/b&gt; Ihre Website erhält, desto wertvoller erscheint sie den Suchmaschinen.</translation>
    </message>
    <message id="Sugg_too_many_outbound_links">
        <source>Remove some outbound links. Search engines may penalize you if you display too many outbound links on your page as it makes your page look like a so called link farm. We recommend having fewer than 50 outbound links.</source>
        <translation>Entfernen Sie einige ausgehende Links. Suchmaschinen können Sie abstrafen, wenn Ihre Seite zu viele ausgehende Links enthält, denn dann wirkt sie wie eine sogenannte Linkfarm. Wir empfehlen weniger als 50 ausgehende Links.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Title">
        <source>Add keyword to your page title; at the same time make sure that your page title is brief, accurate and meaningful. Do not artificially stuff your page title with all the possible keywords as this will harm individual keyword weights and make your web page look unprofessional in the search results where page titles are often used.</source>
        <translation>Nehmen Sie das Keyword in den Seitentitel auf und achten Sie zugleich darauf, dass der Titel kurz, zutreffend und aussagekräftig ist. Stopfen Sie den Titel nicht künstlich mit allen denkbaren Keywords voll: Das schwächt die Gewichtung der einzelnen Keywords und lässt Ihre Webseite in den Suchergebnissen, in denen oft der Seitentitel angezeigt wird, unprofessionell wirken.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Meta_Description">
        <source>If possible, add your keyword to your META description text. While this is less important for better ranking, it may be good for your clickthrough. Some search engines may use META description when displaying your page in search results. Having your keyword in your META description will increase the likelihood that a potential visitor will click on your link.</source>
        <translation>Nehmen Sie Ihr Keyword nach Möglichkeit in die META-Beschreibung auf. Für das Ranking ist das weniger wichtig, es kann aber die Klickrate verbessern. Manche Suchmaschinen zeigen die META-Beschreibung in den Suchergebnissen an. Steht Ihr Keyword in der META-Beschreibung, steigt die Wahrscheinlichkeit, dass potenzielle Besucher auf Ihren Link klicken.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_H1">
        <source>Use keyword in your H1 tag; at the same time make sure that your heading text is brief, accurate and meaningful. Having keywords in your top level heading tag has proven to play important role on ranking higher in search engines for that keyword.</source>
        <translation>Verwenden Sie das Keyword im H1-Tag und achten Sie zugleich darauf, dass die Überschrift kurz, zutreffend und aussagekräftig ist. Keywords in der Hauptüberschrift haben sich als wichtig für ein besseres Ranking zu diesem Keyword erwiesen.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Page_Top">
        <source>Make sure your keyword appears somewhere within the first 50 to 100 words on your page. This can have strong positive effect on your search engine rankings.</source>
        <translation>Sorgen Sie dafür, dass Ihr Keyword irgendwo in den ersten 50 bis 100 Wörtern Ihrer Seite vorkommt. Das kann sich deutlich positiv auf Ihr Ranking in Suchmaschinen auswirken.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Body">
        <source>Add the keyword to your web page text at least several times, at the same time make sure that your text is accurate and meaningful and that it reads naturally.</source>
        <translation>Verwenden Sie das Keyword mehrmals im Text Ihrer Webseite und achten Sie zugleich darauf, dass der Text zutreffend und aussagekräftig ist und sich natürlich liest.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Bold">
        <source>Create at least one occurrence of your keyword where it appears as bold text.</source>
        <translation>Heben Sie Ihr Keyword mindestens einmal fett hervor.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Img_alt">
        <source>For the best results the keyword should appear within alt parameter of an HTML image tag in your web page code at least once.  Make sure this occurrence is meaningful.</source>
        <translation>Für die besten Ergebnisse sollte das Keyword im Code Ihrer Webseite mindestens einmal im alt-Attribut eines HTML-Bild-Tags vorkommen.  Achten Sie darauf, dass es dort sinnvoll ist.</translation>
    </message>
    <message id="Sugg_Empty_Title">
        <source>It is recommended to have keywords in your Title.</source>
        <translation>Es empfiehlt sich, Keywords im Titel zu verwenden.</translation>
    </message>
    <message id="Sugg_Empty_H1">
        <source>Use H1 tag to show your top level heading or page title. H1 tag is very important for search engine optimization. Make sure that your H1 tag contains your keyword, but at the same time ensure that text within H1 tag is meaningful and keywords are integrated naturally. Search engines do not like artificial keyword stuffing and may penalize you for that.</source>
        <translation>Verwenden Sie das H1-Tag für Ihre Hauptüberschrift oder Ihren Seitentitel. Das H1-Tag ist für die Suchmaschinenoptimierung sehr wichtig. Achten Sie darauf, dass Ihr H1-Tag Ihr Keyword enthält, der Text darin aber trotzdem aussagekräftig ist und die Keywords natürlich eingebunden sind. Suchmaschinen mögen kein künstliches Keyword-Stuffing und können Sie dafür abstrafen.</translation>
    </message>
    <message id="Sugg_Not_Keyword_In_Url">
        <source>It is recommended to have keywords in your URL. Some SEO researchers have found out that this often has positive effect on ranking higher for your keyword.</source>
        <translation>Es empfiehlt sich, Keywords in der URL zu verwenden. Einige SEO-Studien haben gezeigt, dass sich das oft positiv auf das Ranking für Ihr Keyword auswirkt.</translation>
    </message>
    <message id="Sugg_Keyword_Weight_Quite_High_In_Body">
        <source>&lt;b&gt;Warning:&lt;/b&gt; Your overall keyword density is rather high. While it is still within the acceptable limits, you may want to check your content and make sure it reads naturally and does not contain artificial keyword stuffing.</source>
        <translation>&lt;b&gt;Warnung:&lt;/b&gt; Ihre Keyword-Dichte ist insgesamt recht hoch. Sie liegt noch im akzeptablen Bereich, dennoch sollten Sie prüfen, ob Ihr Text sich natürlich liest und kein künstliches Keyword-Stuffing enthält.</translation>
    </message>
    <message id="Sugg_Keyword_Weight_Too_High_In_Body">
        <source>&lt;b&gt;Warning:&lt;/b&gt; Your overall keyword density is unusually high. You risk being penalized by search engines for keyword stuffing. Either add more meaningful content or remove some occurrences of the keyword.</source>
        <translation>&lt;b&gt;Warnung:&lt;/b&gt; Ihre Keyword-Dichte ist insgesamt ungewöhnlich hoch. Sie riskieren, von Suchmaschinen wegen Keyword-Stuffing abgestraft zu werden. Ergänzen Sie weitere aussagekräftige Inhalte oder entfernen Sie einige Vorkommen des Keywords.</translation>
    </message>
    <message id="Sugg_Keyword_Stuffing_Threshold">
        <source>The keyword makes up %1 % of the words in your body; from %2 % on, search engines may take it for keyword stuffing. Do not use it more often anywhere on the page.</source>
        <translation>Das Schlüsselwort macht %1 % der Wörter im Seitentext aus; ab %2 % können Suchmaschinen dies als Keyword-Stuffing werten. Verwenden Sie es nirgends auf der Seite häufiger.</translation>
    </message>
    <message id="Sugg_Keyword_Weight_Body_Top">
        <source>Try to add more keywords closer to the top of your page, but avoid artificial keyword stuffing!</source>
        <translation>Verwenden Sie Keywords weiter oben auf Ihrer Seite, aber vermeiden Sie künstliches Keyword-Stuffing!</translation>
    </message>
    <message id="strKeyword">
        <source>Keyword</source>
        <translation>Keyword</translation>
    </message>
    <message id="strBackToTop">
        <source>Back to Top</source>
        <translation>Nach oben</translation>
    </message>
    <message id="strBody">
        <source>Body</source>
        <translation>Seitentext</translation>
    </message>
    <message id="strMonitoringNoneFoundInResults">
        <source>None of the sites was found in the top search results.</source>
        <translation>Keine der Seiten wurde in den obersten Suchergebnissen gefunden.</translation>
    </message>
    <message id="strMonitoringNotFoundInResults">
        <source>&lt;span&gt;%s&lt;/span&gt; not found in top search results.</source>
        <translation>&lt;span&gt;%s&lt;/span&gt; wurde in den obersten Suchergebnissen nicht gefunden.</translation>
    </message>
    <message id="strMonitoringNotChecked">
        <source>The positions could not be checked: every search failed (last tried on %s).</source>
        <translation>Die Positionen konnten nicht geprüft werden: jede Suche ist fehlgeschlagen (zuletzt versucht am %s).</translation>
    </message>
    <message id="strMonitoringPageNotChecked">
        <source>&lt;span&gt;%s&lt;/span&gt; could not be checked: its searches failed.</source>
        <translation>&lt;span&gt;%s&lt;/span&gt; konnte nicht geprüft werden: die Suchen sind fehlgeschlagen.</translation>
    </message>
    <message id="strMonitoringFailedDays">
        <source>Not checked on %s: the search failed.</source>
        <translation>Nicht geprüft am %s: die Suche ist fehlgeschlagen.</translation>
    </message>
    <message id="strMonitoringTitle">
        <source>Position history</source>
        <translation>Positionsverlauf</translation>
    </message>
    <message id="strMonitoringSubtitle">
        <source>Positions of the monitored pages in the search results over time; position 1 is at the top.</source>
        <translation>Positionen der überwachten Seiten in den Suchergebnissen im Zeitverlauf; Position 1 steht oben.</translation>
    </message>
    <message id="strNoMonitoringHistory">
        <source>No position history yet. The charts appear here once the positions of this project have been checked.</source>
        <translation>Noch kein Positionsverlauf. Die Diagramme erscheinen hier, sobald die Positionen dieses Projekts geprüft wurden.</translation>
    </message>
    <message id="strOpenRecentProjects">
        <source>Open recent projects</source>
        <translation>Zuletzt verwendete Projekte öffnen</translation>
    </message>
    <message id="strAppTitle">
        <source>Pagewright</source>
        <translation>Pagewright</translation>
    </message>
    <message id="strMenuActions">
        <source>&amp;Actions</source>
        <translation>&amp;Aktionen</translation>
    </message>
    <message id="strMenuHelp">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="strCmdFileNew">
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message id="strCmdOpenProject">
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message id="strCmdFileSave">
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message id="strCmdFileSaveAs">
        <source>Save Project As</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message id="strCmdAnalyse">
        <source>Analyze</source>
        <translation>Analysieren</translation>
    </message>
    <message id="strCmdSaveReport">
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message id="strCmdProjectSettings">
        <source>Project Settings</source>
        <translation>Projekteinstellungen</translation>
    </message>
    <message id="strCmdOptions">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="strCmdExit">
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message id="strCmdHelp">
        <source>Documentation</source>
        <translation>Dokumentation</translation>
    </message>
    <message id="strCmdSupport">
        <source>Customer Support</source>
        <translation>Kundensupport</translation>
    </message>
    <message id="strCmdTwitter">
        <source>Follow Us</source>
        <translation>Folgen Sie uns</translation>
    </message>
    <message id="strCmdAbout">
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message id="strCmdShowPanel">
        <source>Show Data Panel</source>
        <translation>Eingabebereich anzeigen</translation>
    </message>
    <message id="strCmdSearchGoogle">
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message id="strCmdSearchYahoo">
        <source>Yahoo</source>
        <translation>Yahoo</translation>
    </message>
    <message id="strCmdSearchBing">
        <source>Bing</source>
        <translation>Bing</translation>
    </message>
    <message id="strMyWebPage">
        <source>My Web Page</source>
        <translation>Meine Webseite</translation>
    </message>
    <message id="strMyWebPageAddress">
        <source>My web page address:</source>
        <translation>Adresse meiner Webseite:</translation>
    </message>
    <message id="strWhatPageAddress">
        <source>What page address should I enter?</source>
        <translation>Welche Seitenadresse soll ich eingeben?</translation>
    </message>
    <message id="strUseFilePath">
        <source>Use file path</source>
        <translation>Dateipfad verwenden</translation>
    </message>
    <message id="strOpenPageInBrowser">
        <source>Open the page in the web browser</source>
        <translation>Seite im Webbrowser öffnen</translation>
    </message>
    <message id="strKeywords">
        <source>Keywords</source>
        <translation>Keywords</translation>
    </message>
    <message id="strEnterUpTo4Keywords">
        <source>Enter up to 4 keywords or keyphrases.</source>
        <translation>Geben Sie bis zu 4 Keywords oder Suchphrasen ein.</translation>
    </message>
    <message id="strKeywordN">
        <source>Keyword %1:</source>
        <translation>Keyword %1:</translation>
    </message>
    <message id="strShowSearchResults">
        <source>Show search results</source>
        <translation>Suchergebnisse anzeigen</translation>
    </message>
    <message id="strKeywordColor">
        <source>Colour of keyword %1</source>
        <translation>Farbe von Keyword %1</translation>
    </message>
    <message id="strHowChooseKeywords">
        <source>How do I choose the best keywords?</source>
        <translation>Wie wähle ich die besten Keywords?</translation>
    </message>
    <message id="strCompetitors">
        <source>Competitors</source>
        <translation>Mitbewerber</translation>
    </message>
    <message id="strOneOrTwoCompetitors">
        <source>You can enter one or two competitors.</source>
        <translation>Sie können einen oder zwei Mitbewerber angeben.</translation>
    </message>
    <message id="strCompetitorWebsiteN">
        <source>Competitor website %1:</source>
        <translation>Website des Mitbewerbers %1:</translation>
    </message>
    <message id="strWhoAreCompetitors">
        <source>Who are my competitors?</source>
        <translation>Wer sind meine Mitbewerber?</translation>
    </message>
    <message id="strTabWelcome">
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message id="strTabGuide">
        <source>SEO Jumpstart Guide</source>
        <translation>SEO-Schnellstart</translation>
    </message>
    <message id="strTabReport">
        <source>Optimization Report</source>
        <translation>Optimierungsbericht</translation>
    </message>
    <message id="strTabMonitoring">
        <source>Monitoring</source>
        <translation>Überwachung</translation>
    </message>
    <message id="strCmdFullReport">
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message id="strCmdQuality">
        <source>Quality &amp;&amp; Performance</source>
        <translation>Qualität &amp;&amp; Leistung</translation>
    </message>
    <message id="strCmdDensity1">
        <source>Keyword Density</source>
        <translation>Keyword-Dichte</translation>
    </message>
    <message id="strCmdDensity2">
        <source>Density Charts</source>
        <translation>Dichte-Diagramme</translation>
    </message>
    <message id="strCmdSpiderView">
        <source>Spider View</source>
        <translation>Spider-Ansicht</translation>
    </message>
    <message id="strCmdKeywordCloud">
        <source>Word Cloud</source>
        <translation>Wortwolke</translation>
    </message>
    <message id="strCmdSuggestions">
        <source>Suggestions</source>
        <translation>Vorschläge</translation>
    </message>
    <message id="strMonitorPosition">
        <source>Monitor website position in search engines</source>
        <translation>Position der Website in Suchmaschinen überwachen</translation>
    </message>
    <message id="strSaveChangesQuestion">
        <source>Do you want to save the changes to the project?</source>
        <translation>Möchten Sie die Änderungen am Projekt speichern?</translation>
    </message>
    <message id="strMonitoringNeedsSave">
        <source>For monitoring to work the project needs to be saved.&#xd;&#xa;Do you want to save the project now?</source>
        <translation>Damit die Überwachung funktioniert, muss das Projekt gespeichert sein.&#xd;&#xa;Möchten Sie das Projekt jetzt speichern?</translation>
    </message>
    <message id="strMonitoringNoEngine">
        <source>Monitoring was not switched on: the project uses no search engine. Choose one in Project Settings.</source>
        <translation>Die Überwachung wurde nicht eingeschaltet: das Projekt verwendet keine Suchmaschine. Wählen Sie eine in den Projekteinstellungen.</translation>
    </message>
    <message id="strTrayNotRunning">
        <source>Monitoring is on, but the tray monitor that checks the positions every day is not running, so nothing will be checked.

Start the tray monitor now?</source>
        <translation>Die Überwachung ist eingeschaltet, aber der Tray-Monitor, der die Positionen täglich prüft, läuft nicht; es wird also nichts geprüft.

Den Tray-Monitor jetzt starten?</translation>
    </message>
    <message id="strMonitoringNoKeyword">
        <source>Monitoring was not switched on: the project has no keyword to search for.</source>
        <translation>Die Überwachung wurde nicht eingeschaltet: das Projekt hat kein Schlüsselwort, nach dem gesucht werden kann.</translation>
    </message>
    <message id="strMonitoringLocalPage">
        <source>Monitoring was not switched on: the project's page is a file on this computer, which no search engine lists. Enter the page's web address to monitor it.</source>
        <translation>Die Überwachung wurde nicht eingeschaltet: die Seite des Projekts ist eine Datei auf diesem Computer, die keine Suchmaschine kennt. Geben Sie die Webadresse der Seite ein, um sie zu überwachen.</translation>
    </message>
    <message id="strMonitoringNoPage">
        <source>Monitoring was not switched on: the project has no web page address to look for in the search results.</source>
        <translation>Die Überwachung wurde nicht eingeschaltet: das Projekt hat keine Webadresse, nach der in den Suchergebnissen gesucht werden kann.</translation>
    </message>
    <message id="strOpenProjectTitle">
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message id="strSaveProjectTitle">
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message id="strProjectFilter">
        <source>Pagewright Project (*.pgwr)</source>
        <translation>Pagewright-Projekt (*.pgwr)</translation>
    </message>
    <message id="strAllFilesFilter">
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message id="strSaveReportTitle">
        <source>Save Report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message id="strHtmlFilter">
        <source>HTML (*.html)</source>
        <translation>HTML (*.html)</translation>
    </message>
    <message id="strOpenTitle">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="strHtmlFilesFilter">
        <source>HTML files (*.htm *.html)</source>
        <translation>HTML-Dateien (*.htm *.html)</translation>
    </message>
    <message id="strUnableToWrite">
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message id="strCannotOpenProject">
        <source>The project "%1" cannot be opened: %2

The file was left as it is and was not opened.</source>
        <translation>Das Projekt „%1“ kann nicht geöffnet werden: %2

Die Datei wurde nicht geöffnet und bleibt unverändert.</translation>
    </message>
    <message id="strNoSuchProjectFile">
        <source>there is no such file</source>
        <translation>diese Datei gibt es nicht</translation>
    </message>
    <message id="strExportFailed">
        <source>The report could not be exported: %1</source>
        <translation>Der Bericht konnte nicht exportiert werden: %1</translation>
    </message>
    <message id="strNoReportToExport">
        <source>there is no report yet; analyze first.</source>
        <translation>es gibt noch keinen Bericht; analysieren Sie zuerst.</translation>
    </message>
    <message id="strExportDone">
        <source>The report was exported to "%1".

Open the folder?</source>
        <translation>Der Bericht wurde nach „%1“ exportiert.

Den Ordner öffnen?</translation>
    </message>
    <message id="strExportReportName">
        <source>%1 Report</source>
        <translation>%1 Bericht</translation>
    </message>
    <message id="strReportFailed">
        <source>The report could not be written: %1</source>
        <translation>Der Bericht konnte nicht geschrieben werden: %1</translation>
    </message>
    <message id="strUnexpectedError">
        <source>An unexpected error occurred: %1</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten: %1</translation>
    </message>
    <message id="strAnalysisCrashed">
        <source>The analysis ended unexpectedly (%1). No report was written.</source>
        <translation>Die Analyse wurde unerwartet beendet (%1). Es wurde kein Bericht geschrieben.</translation>
    </message>
    <message id="strErrorAnswerAnalysed">
        <source>Your page answered with HTTP status %1, an error. The report describes the server's error page, not your page. Check the address.</source>
        <translation>Ihre Seite hat mit dem HTTP-Status %1 geantwortet, einem Fehler. Der Bericht beschreibt die Fehlerseite des Servers, nicht Ihre Seite. Prüfen Sie die Adresse.</translation>
    </message>
    <message id="strAnalysisHung">
        <source>The analysis stopped answering for %1 seconds and was ended. No report was written.</source>
        <translation>Die Analyse hat %1 Sekunden lang nicht geantwortet und wurde beendet. Es wurde kein Bericht geschrieben.</translation>
    </message>
    <message id="strAnalysisNotStarted">
        <source>The analysis could not be started: %1</source>
        <translation>Die Analyse konnte nicht gestartet werden: %1</translation>
    </message>
    <message id="strProgressCaption">
        <source>Analyzing</source>
        <translation>Analyse</translation>
    </message>
    <message id="strProgressHeading">
        <source>Analyzing...</source>
        <translation>Analyse läuft...</translation>
    </message>
    <message id="strProgressDownloading">
        <source>Downloading pages (%1 of %2)</source>
        <translation>Seiten werden geladen (%1 von %2)</translation>
    </message>
    <message id="strProgressValidating">
        <source>Validating pages (%1 of %2)</source>
        <translation>Seiten werden geprüft (%1 von %2)</translation>
    </message>
    <message id="strProgressSearchPositions">
        <source>Determining search engine positions (%1 of %2)</source>
        <translation>Suchmaschinenpositionen werden ermittelt (%1 von %2)</translation>
    </message>
    <message id="strProgressRank">
        <source>Determining Alexa Rank</source>
        <translation>Alexa-Rang wird ermittelt</translation>
    </message>
    <message id="strProgressReport">
        <source>Generating report</source>
        <translation>Bericht wird erstellt</translation>
    </message>
    <message id="strProgressSwitchedOff">
        <source>Switched off: %1</source>
        <translation>Ausgeschaltet: %1</translation>
    </message>
    <message id="strStepValidation">
        <source>markup validation</source>
        <translation>Markup-Prüfung</translation>
    </message>
    <message id="strStepSearch">
        <source>search positions</source>
        <translation>Suchmaschinenpositionen</translation>
    </message>
    <message id="strStepRank">
        <source>popularity</source>
        <translation>Beliebtheit</translation>
    </message>
    <message id="strCancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="strStageDone">
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message id="strStagePending">
        <source>pending</source>
        <translation>ausstehend</translation>
    </message>
    <message id="WelcomePath">
        <source>/guide/Welcome.html</source>
        <translation>/guide/Welcome_de.html</translation>
    </message>
    <message id="EmptyPath">
        <source>/guide/Empty.html</source>
        <translation>/guide/Empty_de.html</translation>
    </message>
    <message id="MonitoringOffPath">
        <source>/guide/MonitoringOff.html</source>
        <translation>/guide/MonitoringOff_de.html</translation>
    </message>
    <message id="strAboutCaption">
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message id="strAboutVersion">
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message id="strAboutRights">
        <source>Copyright © %1 %2. All rights reserved.</source>
        <translation>Copyright © %1 %2. Alle Rechte vorbehalten.</translation>
    </message>
    <message id="strAboutWebsiteHome">
        <source>Website Home</source>
        <translation>Startseite der Website</translation>
    </message>
    <message id="strAboutCustomerSupport">
        <source>Customer Support</source>
        <translation>Kundensupport</translation>
    </message>
    <message id="strAboutCommunityForum">
        <source>Customer Community Forum</source>
        <translation>Kunden-Community-Forum</translation>
    </message>
    <message id="strAboutCredits">
        <source>Credits</source>
        <translation>Danksagungen</translation>
    </message>
    <message id="strAboutCreditsIntro">
        <source>%1 is built with these components:</source>
        <translation>%1 ist mit diesen Komponenten gebaut:</translation>
    </message>
    <message id="strAboutOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="strDialogOK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="strDialogCancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="strOptionsCaption">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="strOptionsGeneralTab">
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message id="strOptionsBrandingTab">
        <source>Report Branding</source>
        <translation>Branding im Bericht</translation>
    </message>
    <message id="strOptionsInterfaceLanguage">
        <source>Interface &amp;Language:</source>
        <translation>&amp;Sprache der Oberfläche:</translation>
    </message>
    <message id="strOptionsBrandName">
        <source>Brand name:</source>
        <translation>Markenname:</translation>
    </message>
    <message id="strOptionsWebsiteAddress">
        <source>Website address:</source>
        <translation>Adresse der Website:</translation>
    </message>
    <message id="strOptionsLogoImage">
        <source>Logo image:</source>
        <translation>Logobild:</translation>
    </message>
    <message id="strOptionsBrowse">
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message id="strOptionsLogoDialogCaption">
        <source>Choose Logo Image</source>
        <translation>Logobild auswählen</translation>
    </message>
    <message id="strOptionsPictureFiles">
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message id="strOptionsAllFiles">
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message id="strOptionsNotAPicture">
        <source>This file cannot be shown as a picture:
%1</source>
        <translation>Diese Datei kann nicht als Bild angezeigt werden:
%1</translation>
    </message>
    <message id="strOptionsCannotSave">
        <source>The settings could not be saved.
%1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden.
%1</translation>
    </message>
    <message id="strOptionsNetworkTab">
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message id="strNetworkIntro">
        <source>Every address outside this computer that Pagewright sends to. Web pages you analyse are loaded from their own addresses; nothing else is sent anywhere but here.</source>
        <translation>Jede Adresse außerhalb dieses Computers, an die Pagewright etwas sendet. Analysierte Webseiten werden von ihren eigenen Adressen geladen; sonst wird nichts an andere als diese Adressen gesendet.</translation>
    </message>
    <message id="strNetworkValidator">
        <source>Markup validator:</source>
        <translation>Markup-Validator:</translation>
    </message>
    <message id="strNetworkGoogleHost">
        <source>Google search host:</source>
        <translation>Google-Suchserver:</translation>
    </message>
    <message id="strNetworkBingHost">
        <source>Bing search host:</source>
        <translation>Bing-Suchserver:</translation>
    </message>
    <message id="strNetworkPopularityHost">
        <source>Popularity service:</source>
        <translation>Beliebtheitsdienst:</translation>
    </message>
    <message id="strNetworkNotificationService">
        <source>News service:</source>
        <translation>Nachrichtendienst:</translation>
    </message>
    <message id="strNetworkCaCertificates">
        <source>Extra CA certificates:</source>
        <translation>Zusätzliche CA-Zertifikate:</translation>
    </message>
    <message id="strNetworkSearchPause">
        <source>Pause between searches (ms):</source>
        <translation>Pause zwischen Suchen (ms):</translation>
    </message>
    <message id="strNetworkProxy">
        <source>Proxy:</source>
        <translation>Proxy:</translation>
    </message>
    <message id="strNetworkDefault">
        <source>the default</source>
        <translation>die Voreinstellung</translation>
    </message>
    <message id="strNetworkOff">
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message id="strNetworkSystemOnly">
        <source>none: only the system's</source>
        <translation>keine: nur die des Systems</translation>
    </message>
    <message id="strNetworkProxyEnvironment">
        <source>as the environment says (http_proxy, no_proxy)</source>
        <translation>wie die Umgebung es vorgibt (http_proxy, no_proxy)</translation>
    </message>
    <message id="strProjectSettingsCaption">
        <source>Project Settings</source>
        <translation>Projekteinstellungen</translation>
    </message>
    <message id="strProjectSettingsEnginesTab">
        <source>Search Engines</source>
        <translation>Suchmaschinen</translation>
    </message>
    <message id="strProjectSettingsAllEngines">
        <source>All search engines:</source>
        <translation>Alle Suchmaschinen:</translation>
    </message>
    <message id="strProjectSettingsUsedEngines">
        <source>Used for analysis:</source>
        <translation>Für die Analyse verwendet:</translation>
    </message>
    <message id="strProjectSettingsNoEngines">
        <source>No search engine is used: the positions of this project will not be checked, neither by an analysis nor by monitoring.</source>
        <translation>Es wird keine Suchmaschine verwendet: die Positionen dieses Projekts werden weder bei einer Analyse noch bei der Überwachung geprüft.</translation>
    </message>
    <message id="strProjectSettingsAdd">
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message id="strProjectSettingsAddHint">
        <source>Use the selected search engine for the analysis</source>
        <translation>Die gewählte Suchmaschine für die Analyse verwenden</translation>
    </message>
    <message id="strProjectSettingsRemove">
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message id="strProjectSettingsRemoveHint">
        <source>Stop using the selected search engine</source>
        <translation>Die gewählte Suchmaschine nicht mehr verwenden</translation>
    </message>
    <message id="strTrayTitle">
        <source>Pagewright Monitor</source>
        <translation>Pagewright-Überwachung</translation>
    </message>
    <message id="strTrayOpenPagewright">
        <source>&amp;Open Pagewright</source>
        <translation>Pagewright &amp;öffnen</translation>
    </message>
    <message id="strTrayAbout">
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message id="strTrayMonitoredProjects">
        <source>Monitored Projects</source>
        <translation>Überwachte Projekte</translation>
    </message>
    <message id="strTrayExit">
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message id="strTrayMeasuring">
        <source>Measuring %1</source>
        <translation>%1 wird gemessen</translation>
    </message>
    <message id="strTrayCheckNow">
        <source>&amp;Check Now</source>
        <translation>&amp;Jetzt prüfen</translation>
    </message>
    <message id="strTrayLastCheck">
        <source>Last check: %1, %2</source>
        <translation>Letzte Prüfung: %1, %2</translation>
    </message>
    <message id="strTrayLastCheckFailed">
        <source>Last check: %1, %2 - it failed: %3</source>
        <translation>Letzte Prüfung: %1, %2 - fehlgeschlagen: %3</translation>
    </message>
    <message id="strTrayEverySearchFailed">
        <source>every search failed</source>
        <translation>jede Suche ist fehlgeschlagen</translation>
    </message>
    <message id="strTrayNoCheckYet">
        <source>No check yet</source>
        <translation>Noch keine Prüfung</translation>
    </message>
    <message id="strTrayNextCheck">
        <source>Next check: %1</source>
        <translation>Nächste Prüfung: %1</translation>
    </message>
    <message id="strTrayNothingMonitored">
        <source>No project is monitored</source>
        <translation>Kein Projekt wird überwacht</translation>
    </message>
    <message id="strTrayProjectChecked">
        <source>%1 (last checked %2)</source>
        <translation>%1 (zuletzt geprüft %2)</translation>
    </message>
    <message id="strTrayProjectNeverChecked">
        <source>%1 (not checked yet)</source>
        <translation>%1 (noch nicht geprüft)</translation>
    </message>
    <message id="strMoreCommands">
        <source>More commands</source>
        <translation>Weitere Befehle</translation>
    </message>
    <message id="strNotifyCaption">
        <source>Notification</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message id="strNotifyMoreInfo">
        <source>More Info</source>
        <translation>Mehr erfahren</translation>
    </message>
    <message id="strNotifyLater">
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message id="strNotifyDoNotShowAgain">
        <source>Do not show this anymore</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message id="strNotifyClose">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="strNotifyPage">
        <source>Notification page</source>
        <translation>Seite der Benachrichtigung</translation>
    </message>
    <message id="strTechnicalChecks">
        <source>Technical checks</source>
        <translation>Technische Prüfungen</translation>
    </message>
    <message id="strAuditHttpStatus">
        <source>HTTP status</source>
        <translation>HTTP-Status</translation>
    </message>
    <message id="strAuditIndexable">
        <source>Indexable</source>
        <translation>Indexierbar</translation>
    </message>
    <message id="strAuditRobotsTxt">
        <source>robots.txt</source>
        <translation>robots.txt</translation>
    </message>
    <message id="strAuditCanonical">
        <source>Canonical address</source>
        <translation>Kanonische Adresse</translation>
    </message>
    <message id="strAuditHreflang">
        <source>Language alternates (hreflang)</source>
        <translation>Sprachversionen (hreflang)</translation>
    </message>
    <message id="strAuditLinkText">
        <source>Descriptive link texts</source>
        <translation>Aussagekräftige Linktexte</translation>
    </message>
    <message id="strAuditCrawlableLinks">
        <source>Crawlable links</source>
        <translation>Crawlbare Links</translation>
    </message>
    <message id="strAuditImageAlt">
        <source>Image alternative texts</source>
        <translation>Alternativtexte der Bilder</translation>
    </message>
    <message id="strAuditTitle">
        <source>Page title</source>
        <translation>Seitentitel</translation>
    </message>
    <message id="strAuditMetaDescription">
        <source>Meta description present</source>
        <translation>Meta-Beschreibung vorhanden</translation>
    </message>
    <message id="strAuditViewport">
        <source>Mobile viewport</source>
        <translation>Mobiler Viewport</translation>
    </message>
    <message id="strAuditStructuredData">
        <source>Structured data</source>
        <translation>Strukturierte Daten</translation>
    </message>
    <message id="strAuditReadability">
        <source>Readability</source>
        <translation>Lesbarkeit</translation>
    </message>
    <message id="strAuditPassed">
        <source>Passed</source>
        <translation>Bestanden</translation>
    </message>
    <message id="strAuditFailed">
        <source>Failed</source>
        <translation>Nicht bestanden</translation>
    </message>
    <message id="strAuditNotApplicable">
        <source>Not applicable</source>
        <translation>Nicht zutreffend</translation>
    </message>
    <message id="strReadingEase">
        <source>reading ease %1</source>
        <translation>Lesbarkeitsindex %1</translation>
    </message>
    <message id="Sugg_Audit_Http_Status">
        <source>Your web page answers with an HTTP error status. Search engines do not index pages that answer with an error; make sure the address delivers the page with status 200.</source>
        <translation>Ihre Webseite antwortet mit einem HTTP-Fehlerstatus. Suchmaschinen indexieren keine Seiten, die mit einem Fehler antworten; sorgen Sie dafür, dass die Adresse die Seite mit Status 200 ausliefert.</translation>
    </message>
    <message id="Sugg_Audit_Indexable">
        <source>Your web page asks search engines not to index it (a &lt;b&gt;noindex&lt;/b&gt; in a robots META tag or an X-Robots-Tag header). Remove it unless the page must stay out of the search results.</source>
        <translation>Ihre Webseite bittet Suchmaschinen, sie nicht zu indexieren (ein &lt;b&gt;noindex&lt;/b&gt; in einem robots-META-Tag oder einem X-Robots-Tag-Header). Entfernen Sie es, wenn die Seite nicht aus den Suchergebnissen herausbleiben soll.</translation>
    </message>
    <message id="Sugg_Audit_Robots_Txt">
        <source>The robots.txt file of your site has lines search engines do not understand, or the server fails to deliver it. Crawlers may then skip parts of your site or all of it; fix the file.</source>
        <translation>Die robots.txt Ihrer Website enthält Zeilen, die Suchmaschinen nicht verstehen, oder der Server liefert sie nicht aus. Crawler lassen dann Teile Ihrer Website oder die ganze Website aus; korrigieren Sie die Datei.</translation>
    </message>
    <message id="Sugg_Audit_Canonical">
        <source>The canonical link of your web page is faulty (several differing addresses, a relative or invalid address, a language version or the home page). Point it at the one address of this page's content.</source>
        <translation>Der Canonical-Link Ihrer Webseite ist fehlerhaft (mehrere verschiedene Adressen, eine relative oder ungültige Adresse, eine Sprachversion oder die Startseite). Lassen Sie ihn auf die eine Adresse des Inhalts dieser Seite zeigen.</translation>
    </message>
    <message id="Sugg_Audit_Hreflang">
        <source>A language alternate (hreflang) of your web page names an unknown language or region or a relative address. Use language codes such as "de" or "en-GB" and absolute addresses.</source>
        <translation>Eine Sprachversion (hreflang) Ihrer Webseite nennt eine unbekannte Sprache oder Region oder eine relative Adresse. Verwenden Sie Sprachcodes wie "de" oder "en-GB" und absolute Adressen.</translation>
    </message>
    <message id="Sugg_Audit_Link_Text">
        <source>Some links on your web page say nothing about their target ("click here", "read more"). Use link texts that tell visitors and search engines what the linked page is about.</source>
        <translation>Einige Links Ihrer Webseite sagen nichts über ihr Ziel ("hier klicken", "weiterlesen"). Verwenden Sie Linktexte, die Besuchern und Suchmaschinen sagen, worum es auf der verlinkten Seite geht.</translation>
    </message>
    <message id="Sugg_Audit_Crawlable_Links">
        <source>Some links on your web page work only through scripts (no href, or a javascript: address). Search engines cannot follow them; give every link a real address.</source>
        <translation>Einige Links Ihrer Webseite funktionieren nur über Skripte (kein href oder eine javascript:-Adresse). Suchmaschinen können ihnen nicht folgen; geben Sie jedem Link eine echte Adresse.</translation>
    </message>
    <message id="Sugg_Audit_Image_Alt">
        <source>Some images on your web page have no alt attribute. Describe every meaningful image in its alt text, and give purely decorative images an empty alt.</source>
        <translation>Einige Bilder Ihrer Webseite haben kein alt-Attribut. Beschreiben Sie jedes aussagekräftige Bild in seinem Alternativtext und geben Sie rein dekorativen Bildern ein leeres alt.</translation>
    </message>
    <message id="Sugg_Audit_Title">
        <source>Your web page has no title or an empty one. The title is what search results show first; give every page a brief, unique and meaningful title.</source>
        <translation>Ihre Webseite hat keinen oder einen leeren Titel. Den Titel zeigen Suchergebnisse zuerst; geben Sie jeder Seite einen kurzen, eindeutigen und aussagekräftigen Titel.</translation>
    </message>
    <message id="Sugg_Audit_Meta_Description">
        <source>Your web page has no META description or an empty one. Search engines often show it below the title in their results; describe the page in one or two sentences.</source>
        <translation>Ihre Webseite hat keine oder eine leere META-Beschreibung. Suchmaschinen zeigen sie oft unter dem Titel in ihren Ergebnissen; beschreiben Sie die Seite in ein oder zwei Sätzen.</translation>
    </message>
    <message id="Sugg_Audit_Viewport">
        <source>Your web page has no viewport META tag with &lt;b&gt;width=device-width&lt;/b&gt;, so it does not adapt to phones. Search engines rank pages that work well on phones higher.</source>
        <translation>Ihre Webseite hat kein viewport-META-Tag mit &lt;b&gt;width=device-width&lt;/b&gt; und passt sich daher nicht an Smartphones an. Suchmaschinen ranken Seiten, die auf Smartphones gut funktionieren, höher.</translation>
    </message>
    <message id="Sugg_Audit_Structured_Data">
        <source>A structured data block (application/ld+json) of your web page is not valid JSON, so search engines ignore it. Check it with a structured data validator.</source>
        <translation>Ein Block strukturierter Daten (application/ld+json) Ihrer Webseite ist kein gültiges JSON, daher ignorieren ihn Suchmaschinen. Prüfen Sie ihn mit einem Validator für strukturierte Daten.</translation>
    </message>
    <message id="Sugg_Audit_Readability">
        <source>The text of your web page is hard to read: use shorter sentences and paragraphs, simpler words and a subheading at least every 300 words.</source>
        <translation>Der Text Ihrer Webseite ist schwer zu lesen: Verwenden Sie kürzere Sätze und Absätze, einfachere Wörter und mindestens alle 300 Wörter eine Zwischenüberschrift.</translation>
    </message>
    <message id="strCmdGuide">
        <source>SEO Jumpstart Guide</source>
        <translation>SEO-Schnellstart</translation>
    </message>
    <message id="strSaveChangesToProject">
        <source>Do you want to save the changes to the project "%1"?</source>
        <translation>Möchten Sie die Änderungen am Projekt „%1“ speichern?</translation>
    </message>
    <message id="strCmdTechnical">
        <source>Technical checks</source>
        <translation>Technische Prüfungen</translation>
    </message>
    <message id="strNoText">
        <source>(none)</source>
        <translation>(keine Angabe)</translation>
    </message>
    <message id="strKeywordWeightWord">
        <source>keyword weight</source>
        <translation>Keyword-Gewichtung</translation>
    </message>
    <message id="strKeywordProminenceWord">
        <source>keyword prominence</source>
        <translation>Keyword-Prominenz</translation>
    </message>
    <message id="Sugg_Increase_In_Place">
        <source>Try increasing %1 in your %2 tag</source>
        <translation>Erhöhen Sie die %1 in Ihrem %2-Tag</translation>
    </message>
    <message id="Sugg_Increase_To_Match_Competitors">
        <source>Try increasing %1 in your %2 tag to match the results of your competitors, but also make sure the text reads naturally. If you cannot do this in a way that the text is meaningful and reads naturally, simply skip this suggestion.</source>
        <translation>Erhöhen Sie die %1 in Ihrem %2-Tag, um mit Ihren Mitbewerbern gleichzuziehen, aber achten Sie darauf, dass sich der Text natürlich liest. Wenn das nicht gelingt, ohne dass der Text an Sinn oder Lesbarkeit verliert, überspringen Sie diesen Vorschlag einfach.</translation>
    </message>
    <message id="strNotAvailable">
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message id="strPlaceDomain">
        <source>Domain name</source>
        <translation>Domainname</translation>
    </message>
    <message id="strPlaceDomainInSentence">
        <source>domain name</source>
        <translation>Domainnamen</translation>
    </message>
    <message id="strPlaceURL">
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message id="strPlaceTitle">
        <source>TITLE</source>
        <translation>TITLE</translation>
    </message>
    <message id="strPlaceMetaDescription">
        <source>META description</source>
        <translation>META-Beschreibung</translation>
    </message>
    <message id="strPlaceMetaKeywords">
        <source>META keywords</source>
        <translation>META-Keywords</translation>
    </message>
    <message id="strPlaceH1">
        <source>H1</source>
        <translation>H1</translation>
    </message>
    <message id="strPlaceH2H6">
        <source>H2 - H6</source>
        <translation>H2 - H6</translation>
    </message>
    <message id="strPlaceBold">
        <source>BOLD &amp;amp; STRONG</source>
        <translation>BOLD &amp;amp; STRONG</translation>
    </message>
    <message id="strPlaceBody">
        <source>BODY</source>
        <translation>BODY</translation>
    </message>
    <message id="strPlaceImgAlt">
        <source>IMG ALT</source>
        <translation>IMG ALT</translation>
    </message>
    <message id="strPlaceBodyTop">
        <source>Body top</source>
        <translation>Textanfang</translation>
    </message>
    <message id="strPlaceBodyTopInSentence">
        <source>body top</source>
        <translation>Textanfang</translation>
    </message>
    <message id="strCompetitorShort">
        <source>Comp.</source>
        <translation>Mitb.</translation>
    </message>
    <message id="strSiteAuditLanguageCode">
        <source>en</source>
        <translation>de</translation>
    </message>
    <message id="strSiteAuditTitle">
        <source>Site Audit</source>
        <translation>Website-Prüfung</translation>
    </message>
    <message id="strSiteAuditStart">
        <source>Start address</source>
        <translation>Startadresse</translation>
    </message>
    <message id="strSiteAuditStarted">
        <source>Started</source>
        <translation>Begonnen</translation>
    </message>
    <message id="strSiteAuditFinished">
        <source>Finished</source>
        <translation>Beendet</translation>
    </message>
    <message id="strSiteAuditInterrupted">
        <source>The crawl was interrupted; it can be resumed.</source>
        <translation>Das Durchsuchen wurde unterbrochen; es kann fortgesetzt werden.</translation>
    </message>
    <message id="strSiteAuditSummary">
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message id="strSiteAuditAddresses">
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message id="strSiteAuditPagesCrawled">
        <source>Pages crawled</source>
        <translation>Durchsuchte Seiten</translation>
    </message>
    <message id="strSiteAuditIssueCount">
        <source>Issues</source>
        <translation>Probleme</translation>
    </message>
    <message id="strSiteAuditByStatus">
        <source>Pages by status</source>
        <translation>Seiten nach Status</translation>
    </message>
    <message id="strSiteAuditByDepth">
        <source>Pages by click depth</source>
        <translation>Seiten nach Klicktiefe</translation>
    </message>
    <message id="strSiteAuditBySeverity">
        <source>Issues by severity</source>
        <translation>Probleme nach Schweregrad</translation>
    </message>
    <message id="strSiteAuditById">
        <source>Issues by check</source>
        <translation>Probleme nach Prüfung</translation>
    </message>
    <message id="strSiteAuditNoAnswer">
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message id="strSiteAuditNotReached">
        <source>not reached by links</source>
        <translation>nicht über Links erreicht</translation>
    </message>
    <message id="strSiteAuditError">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="strSiteAuditWarning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="strSiteAuditNotice">
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message id="strSiteAuditNoIssues">
        <source>No issues found.</source>
        <translation>Keine Probleme gefunden.</translation>
    </message>
    <message id="strSiteAuditCuts">
        <source>What the crawl left out</source>
        <translation>Was beim Durchsuchen ausgelassen wurde</translation>
    </message>
    <message id="strSiteAuditAddress">
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message id="strSiteAuditRelated">
        <source>Related addresses</source>
        <translation>Betroffene Adressen</translation>
    </message>
    <message id="strSiteAuditDetails">
        <source>Details</source>
        <translation>Einzelheiten</translation>
    </message>
    <message id="strSiteAuditFirstRows">
        <source>The first %1 of %2 are listed here; issues.csv holds them all.</source>
        <translation>Hier stehen die ersten %1 von %2; issues.csv enthält alle.</translation>
    </message>
    <message id="strSiteAuditAllPages">
        <source>All pages</source>
        <translation>Alle Seiten</translation>
    </message>
    <message id="strSiteAuditAllPagesFirstRows">
        <source>The first %1 of %2 addresses are listed here; pages.csv holds them all.</source>
        <translation>Hier stehen die ersten %1 von %2 Adressen; pages.csv enthält alle.</translation>
    </message>
    <message id="strSiteAuditStatus">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="strSiteAuditDepth">
        <source>Depth</source>
        <translation>Tiefe</translation>
    </message>
    <message id="strSiteAuditPageTitle">
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message id="strSiteAuditWords">
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message id="strSiteAuditCreatedWith">
        <source>Created with Pagewright</source>
        <translation>Erstellt mit Pagewright</translation>
    </message>
    <message id="strSiteAuditTechnicalCheck">
        <source>Technical check of analyses failed: %1</source>
        <translation>Technische Prüfung der Analyse nicht bestanden: %1</translation>
    </message>
    <message id="strSiteIssueBrokenLink">
        <source>Internal links lead here, but the address answers an error or nothing.</source>
        <translation>Interne Links führen hierher, aber die Adresse antwortet mit einem Fehler oder gar nicht.</translation>
    </message>
    <message id="strSiteIssueServerError">
        <source>The address answers with a server error (5xx).</source>
        <translation>Die Adresse antwortet mit einem Serverfehler (5xx).</translation>
    </message>
    <message id="strSiteIssueTimeout">
        <source>No complete answer came within the time limit.</source>
        <translation>Innerhalb der Zeitgrenze kam keine vollständige Antwort.</translation>
    </message>
    <message id="strSiteIssueRedirectLoop">
        <source>The redirects return to an address they passed.</source>
        <translation>Die Weiterleitungen kehren zu einer Adresse zurück, die sie schon passiert haben.</translation>
    </message>
    <message id="strSiteIssueRedirectChain">
        <source>More than one redirect before the final address.</source>
        <translation>Mehr als eine Weiterleitung bis zur endgültigen Adresse.</translation>
    </message>
    <message id="strSiteIssueRedirect">
        <source>A linked address redirects; link to its final address.</source>
        <translation>Eine verlinkte Adresse leitet weiter; verlinken Sie ihre endgültige Adresse.</translation>
    </message>
    <message id="strSiteIssueTitleMissing">
        <source>The page has no title or an empty one.</source>
        <translation>Die Seite hat keinen oder einen leeren Titel.</translation>
    </message>
    <message id="strSiteIssueTitleDuplicate">
        <source>Other indexable pages have the same title.</source>
        <translation>Andere indexierbare Seiten haben denselben Titel.</translation>
    </message>
    <message id="strSiteIssueTitleMultiple">
        <source>The page has more than one title.</source>
        <translation>Die Seite hat mehr als einen Titel.</translation>
    </message>
    <message id="strSiteIssueDescriptionMissing">
        <source>The page has no meta description or an empty one.</source>
        <translation>Die Seite hat keine oder eine leere Meta-Beschreibung.</translation>
    </message>
    <message id="strSiteIssueDescriptionDuplicate">
        <source>Other indexable pages have the same meta description.</source>
        <translation>Andere indexierbare Seiten haben dieselbe Meta-Beschreibung.</translation>
    </message>
    <message id="strSiteIssueDescriptionMultiple">
        <source>The page has more than one meta description.</source>
        <translation>Die Seite hat mehr als eine Meta-Beschreibung.</translation>
    </message>
    <message id="strSiteIssueH1Missing">
        <source>The page has no h1 heading with text.</source>
        <translation>Die Seite hat keine h1-Überschrift mit Text.</translation>
    </message>
    <message id="strSiteIssueH1Multiple">
        <source>The page has more than one h1 heading.</source>
        <translation>Die Seite hat mehr als eine h1-Überschrift.</translation>
    </message>
    <message id="strSiteIssueHeadingOrder">
        <source>A heading skips a level going down (h2 then h4).</source>
        <translation>Eine Überschrift überspringt abwärts eine Ebene (h2, dann h4).</translation>
    </message>
    <message id="strSiteIssueContentDuplicate">
        <source>Other indexable pages have the same visible text.</source>
        <translation>Andere indexierbare Seiten haben denselben sichtbaren Text.</translation>
    </message>
    <message id="strSiteIssueContentNearDuplicate">
        <source>Other indexable pages have nearly the same visible text.</source>
        <translation>Andere indexierbare Seiten haben nahezu denselben sichtbaren Text.</translation>
    </message>
    <message id="strSiteIssueContentThin">
        <source>The page has fewer than 100 words of visible text.</source>
        <translation>Die Seite hat weniger als 100 Wörter sichtbaren Text.</translation>
    </message>
    <message id="strSiteIssueNoindex">
        <source>The page keeps itself out of the index (robots meta or X-Robots-Tag).</source>
        <translation>Die Seite hält sich aus dem Index heraus (robots-Meta-Tag oder X-Robots-Tag).</translation>
    </message>
    <message id="strSiteIssueBlockedByRobots">
        <source>robots.txt disallows this address; it was not requested.</source>
        <translation>robots.txt sperrt diese Adresse; sie wurde nicht abgerufen.</translation>
    </message>
    <message id="strSiteIssueCanonicalToError">
        <source>The canonical address answers an error.</source>
        <translation>Die kanonische Adresse antwortet mit einem Fehler.</translation>
    </message>
    <message id="strSiteIssueCanonicalToRedirect">
        <source>The canonical address redirects.</source>
        <translation>Die kanonische Adresse leitet weiter.</translation>
    </message>
    <message id="strSiteIssueCanonicalToNoindex">
        <source>The canonical address is kept out of the index.</source>
        <translation>Die kanonische Adresse wird aus dem Index herausgehalten.</translation>
    </message>
    <message id="strSiteIssueCanonicalMultiple">
        <source>The page names several canonical addresses.</source>
        <translation>Die Seite nennt mehrere kanonische Adressen.</translation>
    </message>
    <message id="strSiteIssueCanonicalRelative">
        <source>The canonical address is relative.</source>
        <translation>Die kanonische Adresse ist relativ.</translation>
    </message>
    <message id="strSiteIssueCanonicalMismatch">
        <source>The canonical addresses in the HTML and the HTTP header disagree.</source>
        <translation>Die kanonischen Adressen im HTML und im HTTP-Header stimmen nicht überein.</translation>
    </message>
    <message id="strSiteIssueHreflangNoReturn">
        <source>A language alternate does not name this page back.</source>
        <translation>Eine Sprachvariante nennt diese Seite nicht zurück.</translation>
    </message>
    <message id="strSiteIssueHreflangToError">
        <source>A language alternate answers an error.</source>
        <translation>Eine Sprachvariante antwortet mit einem Fehler.</translation>
    </message>
    <message id="strSiteIssueHreflangToRedirect">
        <source>A language alternate redirects.</source>
        <translation>Eine Sprachvariante leitet weiter.</translation>
    </message>
    <message id="strSiteIssueHreflangMissingSelf">
        <source>The language alternates do not include the page itself.</source>
        <translation>Die Sprachvarianten enthalten die Seite selbst nicht.</translation>
    </message>
    <message id="strSiteIssueHreflangMissingXDefault">
        <source>The language alternates have no x-default.</source>
        <translation>Die Sprachvarianten haben kein x-default.</translation>
    </message>
    <message id="strSiteIssueSitemapError">
        <source>A sitemap lists this address, but it does not answer 200.</source>
        <translation>Eine Sitemap nennt diese Adresse, aber sie antwortet nicht mit 200.</translation>
    </message>
    <message id="strSiteIssueSitemapNoindex">
        <source>A sitemap lists this page, but it is kept out of the index.</source>
        <translation>Eine Sitemap nennt diese Seite, aber sie wird aus dem Index herausgehalten.</translation>
    </message>
    <message id="strSiteIssueSitemapBlocked">
        <source>A sitemap lists this address, but robots.txt disallows it.</source>
        <translation>Eine Sitemap nennt diese Adresse, aber robots.txt sperrt sie.</translation>
    </message>
    <message id="strSiteIssueSitemapNonCanonical">
        <source>A sitemap lists this page, but it names another canonical address.</source>
        <translation>Eine Sitemap nennt diese Seite, aber sie nennt eine andere kanonische Adresse.</translation>
    </message>
    <message id="strSiteIssueOrphan">
        <source>The page is in a sitemap, but no crawled page links to it.</source>
        <translation>Die Seite steht in einer Sitemap, aber keine durchsuchte Seite verlinkt sie.</translation>
    </message>
    <message id="strSiteIssueInternalNofollow">
        <source>The page links inside the site with rel=nofollow.</source>
        <translation>Die Seite verlinkt innerhalb der Website mit rel=nofollow.</translation>
    </message>
    <message id="strSiteIssueDeadEnd">
        <source>The page has no outgoing links.</source>
        <translation>Die Seite hat keine ausgehenden Links.</translation>
    </message>
    <message id="strSiteIssueTooManyLinks">
        <source>The page has more than 150 links.</source>
        <translation>Die Seite hat mehr als 150 Links.</translation>
    </message>
    <message id="strSiteIssueDepth">
        <source>The page is more than 5 clicks from the start.</source>
        <translation>Die Seite ist mehr als 5 Klicks vom Start entfernt.</translation>
    </message>
    <message id="strSiteIssueImageAltMissing">
        <source>An image of the page has no alt attribute.</source>
        <translation>Ein Bild der Seite hat kein alt-Attribut.</translation>
    </message>
    <message id="strSiteIssueImageBroken">
        <source>An image of the page answers an error.</source>
        <translation>Ein Bild der Seite antwortet mit einem Fehler.</translation>
    </message>
    <message id="strSiteIssueUrlUnderscore">
        <source>The address has an underscore.</source>
        <translation>Die Adresse enthält einen Unterstrich.</translation>
    </message>
    <message id="strSiteIssueUrlUppercase">
        <source>The address has upper-case letters.</source>
        <translation>Die Adresse enthält Großbuchstaben.</translation>
    </message>
    <message id="strSiteIssueUrlSpace">
        <source>The address has a space.</source>
        <translation>Die Adresse enthält ein Leerzeichen.</translation>
    </message>
    <message id="strSiteIssueUrlMultipleSlashes">
        <source>The address has several slashes in a row.</source>
        <translation>Die Adresse enthält mehrere Schrägstriche hintereinander.</translation>
    </message>
    <message id="strSiteIssueLangMissing">
        <source>The page does not state its language (html lang).</source>
        <translation>Die Seite gibt ihre Sprache nicht an (html lang).</translation>
    </message>
    <message id="strSiteIssueLangInvalid">
        <source>The page's html lang is not a valid language tag.</source>
        <translation>Das html lang der Seite ist keine gültige Sprachangabe.</translation>
    </message>
    <message id="strSiteIssueSlowResponse">
        <source>The first byte came after more than 1 second.</source>
        <translation>Das erste Byte kam nach mehr als 1 Sekunde.</translation>
    </message>
    <message id="strSiteIssuePageTooLarge">
        <source>The page's HTML is larger than 2 MiB.</source>
        <translation>Das HTML der Seite ist größer als 2 MiB.</translation>
    </message>
    <message id="strSiteIssueHttpLinkOnHttps">
        <source>The https page links to http addresses.</source>
        <translation>Die https-Seite verlinkt http-Adressen.</translation>
    </message>
    <message id="strSiteIssueInsecureForm">
        <source>The https page sends a form to an http address.</source>
        <translation>Die https-Seite sendet ein Formular an eine http-Adresse.</translation>
    </message>
    <message id="strSiteIssueExternalBroken">
        <source>An external link answers an error or nothing.</source>
        <translation>Ein externer Link antwortet mit einem Fehler oder gar nicht.</translation>
    </message>
</context>
</TS>
