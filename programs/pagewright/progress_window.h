#pragma once
// The progress window of an analysis: five stage rows (a clock while the
// stage is pending, a check mark once it is done), a busy bar and Cancel. It
// is shown without a nested event loop: the run goes on in the main loop and
// the window closes when the run ends.
#include <QDialog>

#include <array>

#include "engine/pipeline/analyse_progress.h"

class QLabel;
class QPushButton;

class TFm_Progress : public QDialog, public IAnalyseProgress {
    Q_OBJECT
public:
    explicit TFm_Progress(QWidget *parent = nullptr);

    void SetSwitchedOffSteps(const TSwitchedOffSteps &off) override;
    void InitializeProgressForm(int pages, int searchEngines) override;
    void SetDownloadingProgress(int done) override;
    void SetValidatingProgress(int done) override;
    void SetSearchPosProgress(int done) override;
    void SetAlexaProgress(int done) override;
    void SetReportProgress(bool done) override;
    void CloseProgress() override;

    enum TStage { stDownload, stValidation, stSearch, stRank, stReport, StageCount };
    QString StageText(TStage stage) const;
    bool StageDone(TStage stage) const { return FDone[stage]; }
    // Whether the stage's row shows: a stage the run does not do has none.
    bool StageShown(TStage stage) const;
    // "Switched off: markup validation, popularity"; empty when all run.
    QString SwitchedOffText() const;

signals:
    void CancelRequested();

protected:
    void reject() override; // Escape and the close button cancel the run
    void changeEvent(QEvent *event) override;

private:
    void setStage(TStage stage, const QString &text, bool done);
    void retranslate();

    int FPages = 0;
    int FSearchEngines = 3;
    std::array<int, StageCount> FCounts{};
    std::array<bool, StageCount> FDone{};
    std::array<QLabel *, StageCount> FIcons{};
    std::array<QLabel *, StageCount> FTexts{};
    QLabel *FHeading = nullptr;
    QLabel *FSwitchedOff = nullptr;
    TSwitchedOffSteps FOff;
    QPushButton *FCancel = nullptr;
};
