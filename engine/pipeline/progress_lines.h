#pragma once
// A run's progress as JSON lines: what the analysis program writes on its
// standard output for the window that started it, and how the window reads it
// back. One object per line, its "event" saying what it is:
//
//   {"event":"progress","stage":"init","pages":3,"searchEngines":3}
//   {"event":"progress","stage":"download"|"validation"|"search"|"rank","done":k}
//   {"event":"progress","stage":"report","done":true}   {"event":"progress","stage":"close"}
//   {"event":"message","kind":"information"|"stop","text":"..."}
//   {"event":"folder","target":"/...","staging":"/.../.pagewright-staging"}
//   {"event":"alive"}          (every second, so a silent program is a hung one)
//   {"event":"finished","outcome":"finished","report":"/.../Full Report.html","workingDirectory":"/..."}
#include <QByteArray>
#include <QString>

#include <cstdio>

#include "engine/pipeline/analyse_options.h"
#include "engine/pipeline/analyse_progress.h"

// Writes the events to a stream, one flushed line each.
class TProgressLineWriter : public IAnalyseProgress, public IAnalyseMessages {
public:
    explicit TProgressLineWriter(std::FILE *stream) : FStream(stream) {}

    void SetSwitchedOffSteps(const TSwitchedOffSteps &off) override;
    void InitializeProgressForm(int pages, int searchEngines) override;
    void SetDownloadingProgress(int done) override;
    void SetValidatingProgress(int done) override;
    void SetSearchPosProgress(int done) override;
    void SetAlexaProgress(int done) override;
    void SetReportProgress(bool done) override;
    void CloseProgress() override;
    void ShowInformation(const QString &text) override;
    void ShowStop(const QString &text) override;

    void Folder(const QString &target, const QString &staging);
    void Alive();
    void Finished(const TAnalysisOutcome &outcome);

private:
    void write(const class QJsonObject &event);
    std::FILE *FStream;
};

// What a line said besides progress and messages.
struct TProgressLineEvent {
    enum TKind { Progress, Message, Folder, Alive, Finished } Kind = Progress;
    QString Target, Staging;  // Folder
    TAnalysisOutcome Outcome; // Finished
};

// Reads one line: progress and messages go to `progress` and `messages`, the
// rest is returned in `event`. False for a line that is not one of the events
// (it is ignored).
bool Read_Progress_Line(const QByteArray &line, IAnalyseProgress &progress, IAnalyseMessages &messages,
                        TProgressLineEvent &event);
