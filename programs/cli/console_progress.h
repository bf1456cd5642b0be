#pragma once
// Shows an analysis run's progress on the console: a bar redrawn in place when
// the stream is a terminal, one line per change otherwise.
#include <cstdio>

#include "engine/pipeline/analyse_progress.h"

class TConsoleProgress : public IAnalyseProgress, public IAnalyseMessages {
public:
    explicit TConsoleProgress(std::FILE *stream);

    void SetSwitchedOffSteps(const TSwitchedOffSteps &off) override { FOff = off; }
    void InitializeProgressForm(int pages, int searchEngines) override;
    void SetDownloadingProgress(int done) override;
    void SetValidatingProgress(int done) override;
    void SetSearchPosProgress(int done) override;
    void SetAlexaProgress(int done) override;
    void SetReportProgress(bool done) override;
    void CloseProgress() override;

    void ShowInformation(const QString &text) override;
    void ShowStop(const QString &text) override;
    // The last message shown; empty when none was.
    const QString &LastMessage() const { return FLastMessage; }

private:
    void Show(const QString &stage);

    std::FILE *FStream;
    bool FTerminal;
    bool FOpen = false;
    int FPages = 0;
    int FSearchEngines = 3;
    int FSteps = 0;      // steps done of all stages
    int FTotalSteps = 1;
    TSwitchedOffSteps FOff;
    QString FLastMessage;
};
