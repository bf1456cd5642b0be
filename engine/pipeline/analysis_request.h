#pragma once
// What one analysis is asked to do, as the main window, the command line and
// tests hand it over: the pages, the keyword boxes with their colours, the
// engines of each family and the run's options. Also the checks made before
// anything is loaded, as typed problems carrying the user's messages.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

#include "base/settings/general_settings.h"
#include "engine/model/search_engine_enum.h"
#include "engine/pipeline/analyse_input.h"
#include "engine/pipeline/analyse_options.h"
#include "engine/pipeline/lookup_options.h"

struct TServiceSettings;

inline constexpr int kMaxCompetitors = 2;

struct TKeywordBox {
    QString Text;  // one or more keywords, separated by commas
    QString Color; // "#RRGGBB"
};

struct TAnalysisRequest {
    TAnalysisRequest();

    QString Page;            // the user's page: an address as entered
    QStringList Competitors; // at most two; empty ones are skipped
    std::array<TKeywordBox, kKeywordBoxes> Keywords;
    // The engine domains of each family, comma-separated, indexed by TSearchEngine.
    std::array<QString, TSearchEngineCount> Engines;
    TAnalyseOptions Options;          // validation, time-out, working directory, project file
    TBackgroundLookupOptions Lookups; // search positions and popularity
    TGeneralSettings Branding;        // the report's logo, brand name and address
};

// A page as typed: the path of an existing local file (also "~/..." in the
// home folder) becomes the "file://" address of its absolute path; anything
// else stays as it is.
QString Page_Address_From_Input(const QString &input);

// The stored outside addresses and pacing applied to a request: validator,
// search hosts and pause, diagnostic folder, popularity service, extra CA
// certificates. Returns why it could not (a certificate file that cannot be
// read); empty when all went well.
QString Apply_Service_Settings(TAnalysisRequest &request, const TServiceSettings &settings);
// The extra CA certificates of one file added to the request's searches.
QString Add_Ca_Certificates(TAnalysisRequest &request, const QString &pemFile);

// Lower-cases the keyword boxes in place, as the run reads them (a window
// shows the boxes so).
void Lower_Case_Keyword_Boxes(TAnalysisRequest &request);

// The pages a run loads: the trimmed page address, then each non-empty
// trimmed competitor.
QStringList Request_Pages(const TAnalysisRequest &request);
// The keywords a run measures, lower-cased, each with its box's colour: a
// comma splits a box into keywords, empty pieces are dropped.
TKeywordList Request_Keywords(const TAnalysisRequest &request);

enum class TAnalysisProblemKind {
    NoPage,              // the page address is empty: stop
    UnsupportedAddress,  // an address that is not http, https or a local file: stop
    MissingFile,         // a local file that does not exist: stop
    Folder,              // a local address that is a folder, not a page: stop
    UnresolvedHosts,     // some hosts do not resolve: ask whether to go on
    NoKeyword,           // every keyword box is empty: stop
    BlankKeyword,        // a keyword of blanks only: stop
    TooManyKeywords,     // more than kMaxKeywords keywords in all: stop
};

// The most keywords one analysis measures (all boxes together).
inline constexpr int kMaxKeywords = 100;

struct TAnalysisProblem {
    TAnalysisProblemKind Kind;
    QString Caption; // empty: the application title
    QString Text;    // exactly as the user sees it
    QString Subject = QString(); // what it is about: the hosts not found, the keyword box (from 1), the count
    // True when the user may choose to go on (a Yes/No question).
    bool Question() const { return Kind == TAnalysisProblemKind::UnresolvedHosts; }
};

// The checks of the Analyze command, in the order they are shown: a stop ends
// the command, a question asks whether to go on. Resolves the host names
// (blocking, with the system resolver).
QList<TAnalysisProblem> Check_Analysis_Request(const TAnalysisRequest &request);
