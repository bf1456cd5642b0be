// Analysis from the main window: the Analyze command's checks and questions,
// the address histories, the run in the background and its report.
#include "programs/pagewright/main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "programs/pagewright/progress_window.h"
#include "engine/pipeline/project_request.h"
#include "base/files/working_directory.h"

void TFm_Main::CmdAnalyseExecute()
{
    if (FAnalysis->Running())
        return;
    QString settingsProblem;
    TAnalysisRequest request = Analysis_Request_For_Project(projectFromInputs(), Document.Project_File, settingsProblem);

    for (const TAnalysisProblem &problem : Check_Analysis_Request(request)) {
        const QString caption = problem.Caption.isEmpty() ? MainText(TMainText::strAppTitle) : problem.Caption;
        if (problem.Question()) {
            if (!FDialogs.AskYesNo(this, caption, problem.Text, QMessageBox::Information))
                return;
            continue;
        }
        FDialogs.Inform(this, caption, problem.Text, QMessageBox::Information);
        if (problem.Kind == TAnalysisProblemKind::NoPage)
            FPageAddress->setFocus();
        return;
    }

    // The boxes show what the run measures: lower-case keywords.
    Lower_Case_Keyword_Boxes(request);
    for (int i = 0; i < kProjectKeywords; ++i)
        if (FKeywords[size_t(i)]->text() != request.Keywords[size_t(i)].Text)
            FKeywords[size_t(i)]->setText(request.Keywords[size_t(i)].Text);
    addToHistory(FPageAddress, FPageAddress->currentText().trimmed());
    for (QComboBox *box : FCompetitors)
        addToHistory(box, box->currentText().trimmed());

    if (!settingsProblem.isEmpty())
        FDialogs.Inform(this, MainText(TMainText::strAppTitle), settingsProblem, QMessageBox::Warning);

    FAnalyzeButton->setEnabled(false);
    Command("CmdAnalyse")->setEnabled(false);
    FProgress->show();
    FAnalysis->Start(request);
}

void TFm_Main::Cancel_Analyse()
{
    if (FAnalysis && FAnalysis->Running())
        FAnalysis->Cancel();
}

bool TFm_Main::AnalysisRunning() const
{
    return FAnalysis->Running();
}

void TFm_Main::analysisFinished(const TAnalysisOutcome &outcome)
{
    FAnalyzeButton->setEnabled(true);
    Command("CmdAnalyse")->setEnabled(true);
    FProgress->hide();
    switch (outcome.Kind) {
    case TAnalysisOutcome::Finished:
        // The analysis program made or found the working directory; the
        // window shows it, and removes it at the end unless a project owns it.
        Adopt_Working_Directory(outcome.WorkingDirectory);
        Document.HasCreatedReport = true;
        Create_Preview(outcome.ReportPath);
        // The report says so at its top too; this is not to be missed.
        if (outcome.ErrorAnswerStatus > 0)
            FDialogs.Inform(this, MainText(TMainText::strAppTitle),
                            MainText(TMainText::strErrorAnswerAnalysed).arg(outcome.ErrorAnswerStatus),
                            QMessageBox::Warning);
        break;
    case TAnalysisOutcome::ReportFailed:
    case TAnalysisOutcome::Refused:
    case TAnalysisOutcome::NoWorkingDirectory:
    case TAnalysisOutcome::WorkingDirectoryRefused:
    case TAnalysisOutcome::Cancelled:
    case TAnalysisOutcome::Failed:
        // The run has told the user why, or the user cancelled it.
        break;
    }
    emit AnalysisFinished(outcome);
}
