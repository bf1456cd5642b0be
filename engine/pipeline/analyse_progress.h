#pragma once
// What a run reports while it works: five stages (pages loaded, pages
// validated, search engine families done, popularity ranks, report), shown by
// the main program's progress window or by the console.
#include <QString>

// The stages a run does not do, so that no display claims them.
struct TSwitchedOffSteps {
    bool Validation = false; // markup validation switched off
    bool Search = false;     // search positions switched off, or no engine selected
    bool Rank = false;       // popularity switched off, or no service set
    bool Any() const { return Validation || Search || Rank; }
    bool operator==(const TSwitchedOffSteps &) const = default;
};

class IAnalyseProgress {
public:
    virtual ~IAnalyseProgress() = default;

    // Told before InitializeProgressForm; holds for the run.
    virtual void SetSwitchedOffSteps(const TSwitchedOffSteps &) {}
    virtual void InitializeProgressForm(int pages, int searchEngines) = 0;
    virtual void SetDownloadingProgress(int done) = 0;
    virtual void SetValidatingProgress(int done) = 0;
    virtual void SetSearchPosProgress(int done) = 0;
    virtual void SetAlexaProgress(int done) = 0;
    virtual void SetReportProgress(bool done) = 0;
    // The run is over (finished or cancelled): the progress display closes.
    virtual void CloseProgress() = 0;
};

// Messages a run shows the user before it starts loading.
class IAnalyseMessages {
public:
    virtual ~IAnalyseMessages() = default;
    virtual void ShowInformation(const QString &text) = 0;
    virtual void ShowStop(const QString &text) = 0;
};

// Takes every report and message and shows nothing: for runs whose progress
// nobody watches (reading a finished child's last words, tests, fuzzing).
class TNullAnalyseUi : public IAnalyseProgress, public IAnalyseMessages {
public:
    void InitializeProgressForm(int, int) override {}
    void SetDownloadingProgress(int) override {}
    void SetValidatingProgress(int) override {}
    void SetSearchPosProgress(int) override {}
    void SetAlexaProgress(int) override {}
    void SetReportProgress(bool) override {}
    void CloseProgress() override {}
    void ShowInformation(const QString &) override {}
    void ShowStop(const QString &) override {}
};
