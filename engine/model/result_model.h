#pragma once
// Everything one analysis run finds out about its pages. Created and shaped by
// the pipeline, filled by the page metrics and the background lookups, read by
// the report builder, and released when the run ends.
//
// Ownership: a result owns its pages, a page its keywords, a keyword its twelve
// measurements. Release is two-step as callers expect (Clean_Mem, then the
// object itself); the owning containers make both steps safe to repeat.
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

#include "engine/model/page_audits.h"
#include "engine/model/search_engine_enum.h"
#include "engine/model/validation_result.h"

// The place on a page where a keyword is measured.
enum TTagType : quint8 {
    tttNone,
    tttDomain,
    tttURL,
    tttTitle,
    tttMetaDescription,
    tttMetaKeywords,
    tttH1,
    tttH2H6,
    tttBold,
    tttBody,
    tttImgAlt,
    tttImgAltInA,
    tttBodyTop,
};
inline constexpr int TTagTypeCount = 13;

// One search-engine position of one page for one keyword in one engine.
struct TSearchResult {
    QString Engine;    // engine domain the search ran against
    bool Found = false;
    bool Error = false; // the other fields mean nothing when set
    int Page = 0;      // results page (1 or 2)
    int Pos = 0;       // 1-based place among the results of that page
    int PageSize = 0;  // number of results on that page

    // Overall position across result pages.
    int OverallPosition() const { return (Page - 1) * PageSize + Pos; }
    bool operator==(const TSearchResult &) const = default;
};
using TSearchResultArray = QList<TSearchResult>;

// One measurement of one keyword in one place of one page.
class clValue {
public:
    TTagType wsTag = tttNone;
    quint32 cWord_Count = 0;
    quint32 cKeyword_count = 0;
    double rKeyword_frequency = 0; // weight (density) in percent
    double rKeyword_Prominence = 0; // prominence in percent

    TTagType Tag() const { return wsTag; }
    void setTag(TTagType tag) { wsTag = tag; }
    quint32 Word_Count() const { return cWord_Count; }
    void setWord_Count(quint32 count) { cWord_Count = count; }
    quint32 Keyword_count() const { return cKeyword_count; }
    void setKeyword_count(quint32 count) { cKeyword_count = count; }
    double Keyword_frequency() const { return rKeyword_frequency; }
    void setKeyword_frequency(double value) { rKeyword_frequency = value; }
    double Keyword_Prominence() const { return rKeyword_Prominence; }
    void setKeyword_Prominence(double value) { rKeyword_Prominence = value; }
};

// One keyword on one page: twelve measurements and three position arrays.
class clKeyword {
public:
    clKeyword();
    clKeyword(const clKeyword &) = delete;
    clKeyword &operator=(const clKeyword &) = delete;

    QString wsKeyword; // lower case, as analysed
    QString wsColor;   // "#RRGGBB", upper-case hexadecimal
    std::unique_ptr<clValue> Domain_name;
    std::unique_ptr<clValue> URL;
    std::unique_ptr<clValue> Title;
    std::unique_ptr<clValue> Meta_Description;
    std::unique_ptr<clValue> Meta_Keywords;
    std::unique_ptr<clValue> H1;
    std::unique_ptr<clValue> H2_H6;
    std::unique_ptr<clValue> Bolt_Strong;
    std::unique_ptr<clValue> Body;
    std::unique_ptr<clValue> Img_Alt;
    std::unique_ptr<clValue> Img_in_Tag_a;
    std::unique_ptr<clValue> Keyword_Uses_In_Heigth;
    TSearchResultArray Google_Pos;
    TSearchResultArray Bing_Pos;
    TSearchResultArray Yahoo_Pos;

    const QString &Keyword() const { return wsKeyword; }
    void setKeyword(const QString &keyword) { wsKeyword = keyword; }
    const QString &Color() const { return wsColor; }
    void setColor(const QString &color) { wsColor = color; }

    // The measurement of a place; null for tttNone and after Clean_Mem.
    clValue *Value(TTagType tag) const;

    // The positions in one engine family (Google_Pos, Yahoo_Pos or Bing_Pos).
    TSearchResultArray &Pos(TSearchEngine engine);
    const TSearchResultArray &Pos(TSearchEngine engine) const;

    // Releases the twelve measurements and leaves their references null.
    void Clean_Mem();
};

// One analysed page.
class clPage {
public:
    clPage(); // texts empty, exactly one keyword
    clPage(const clPage &) = delete;
    clPage &operator=(const clPage &) = delete;

    QString wsURL;
    qint64 iDownload_ms = 0;       // from the start of the load to its end
    TValidationResult Validation;  // the validator's verdict
    QString wsValidation_URL;
    QString wsTitle;
    QString wsMeta_Description;
    QString wsMeta_Keywords;
    QString wsBody;
    // The title as the page writes it (wsTitle is lower-cased for measuring);
    // the report shows this one. Empty when not known.
    QString wsTitle_Written;
    // Why the page could not be loaded (or was cut short); empty when it loaded.
    QString wsLoad_Error;
    // The status of the page's HTTP answer after redirects; 0 when there is
    // none (a local file, or no answer).
    qint32 iHttp_Status = 0;
    qint32 iInboundLinks = 0;
    qint32 iOutboundLinks = 0;
    qint64 iAlexaRank = 0;
    // The technical checks and the readability of the page.
    TPageAudits Audits;
    std::vector<std::unique_ptr<clKeyword>> Keywords;

    const QString &URL() const { return wsURL; }
    void setURL(const QString &value) { wsURL = value; }
    qint64 Download_ms() const { return iDownload_ms; }
    void setDownload_ms(qint64 value) { iDownload_ms = value; }
    const TValidationResult &Validation_Result() const { return Validation; }
    void setValidation_Result(const TValidationResult &value) { Validation = value; }
    const QString &Validation_URL() const { return wsValidation_URL; }
    void setValidation_URL(const QString &value) { wsValidation_URL = value; }
    const QString &Title() const { return wsTitle; }
    void setTitle(const QString &value) { wsTitle = value; }
    const QString &Meta_Description() const { return wsMeta_Description; }
    void setMeta_Description(const QString &value) { wsMeta_Description = value; }
    const QString &Meta_Keywords() const { return wsMeta_Keywords; }
    void setMeta_Keywords(const QString &value) { wsMeta_Keywords = value; }
    const QString &Body() const { return wsBody; }
    void setBody(const QString &value) { wsBody = value; }
    const QString &Load_Error() const { return wsLoad_Error; }
    void setLoad_Error(const QString &value) { wsLoad_Error = value; }
    qint32 Http_Status() const { return iHttp_Status; }
    void setHttp_Status(qint32 value) { iHttp_Status = value; }
    // The server answered with an error (400 or more): what was measured is
    // its error page, not the page that was asked for.
    bool Is_Error_Answer() const { return iHttp_Status >= 400; }
    qint64 AlexaRank() const { return iAlexaRank; }
    void setAlexaRank(qint64 value) { iAlexaRank = value; }
    qint32 InboundLinks() const { return iInboundLinks; }
    void setInboundLinks(qint32 value) { iInboundLinks = value; }
    qint32 OutboundLinks() const { return iOutboundLinks; }
    void setOutboundLinks(qint32 value) { iOutboundLinks = value; }

    clKeyword *Add_Keyword();
    // Cleans and releases every keyword, last to first; the array ends empty.
    void Clean_Mem();
};

// One whole analysis run: page 0 is the user's page, then the competitors.
class clAnalyse_Result {
public:
    clAnalyse_Result(); // exactly one page
    clAnalyse_Result(const clAnalyse_Result &) = delete;
    clAnalyse_Result &operator=(const clAnalyse_Result &) = delete;

    std::vector<std::unique_ptr<clPage>> Page;
    // The browser that loaded the pages ("Chromium 156.0.8078.149"); empty
    // when none was started.
    QString Browser;
    // What the run was and did, for the report's header: when it started,
    // the engine domains it searched (none when searching was off) and
    // which look-ups it ran.
    QDateTime Analysed;
    QStringList EnginesSearched;
    bool Validated = false;
    bool Searched = false;
    bool Ranked = false;

    clPage *Add_Page();
    // Cleans and releases every page, last to first; the array ends empty.
    void Clean_Mem();
};
