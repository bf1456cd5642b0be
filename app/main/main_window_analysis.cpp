// Analysis from the main window: the Analyze command's checks and questions,
// the address histories, the run in the background and its report.
#include "app/main/main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/main/progress_window.h"
#include "monitoring/general_settings.h"
#include "monitoring/stored_settings.h"

// Builds one request from the form and lets the user settle its problems. It then records the
// addresses in the histories and starts the background run. The Analyze button and command stay
// off until analysisFinished.
void TFm_Main::CmdAnalyseExecute()
{
    // A second Analyze while a run is going does nothing.
    if (FAnalysis->Running())
        return;
    TAnalysisRequest request;
    request.Page = Page_Address_From_Input(FPageAddress->currentText().trimmed());
    // Empty competitor boxes are skipped, so request.Competitors holds only the filled ones, in
    // box order.
    for (QComboBox *box : FCompetitors)
        if (!box->currentText().trimmed().isEmpty())
            request.Competitors.append(Page_Address_From_Input(box->currentText().trimmed()));
    for (int i = 0; i < kProjectKeywords; ++i)
        request.Keywords[size_t(i)] = {FKeywords[size_t(i)]->text(), Swatch_Color_Name(FColors[size_t(i)])};
    for (TSearchEngine family : Engine_Display_Order)
        request.Engines[family] = Engine_Selection_Text(SelectedEngines[family]);

    // Problems are handled in order: a question answered yes moves on to the next one and a no
    // ends the command. Any other problem is shown and ends the command without starting a run.
    for (const TAnalysisProblem &problem : Check_Analysis_Request(request)) {
        const QString caption = problem.Caption.isEmpty() ? MainText(TMainText::strAppTitle) : problem.Caption;
        if (problem.Question()) {
            if (!FDialogs.AskYesNo(this, caption, problem.Text, QMessageBox::Information))
                return;
            continue;
        }
        FDialogs.Inform(this, caption, problem.Text, QMessageBox::Information);
        // Only a missing page address moves the focus; other problems leave it where it was.
        if (problem.Kind == TAnalysisProblemKind::NoPage)
            FPageAddress->setFocus();
        return;
    }

    // The boxes show what the run measures: lower-case keywords.
    Lower_Case_Keyword_Boxes(request);
    // A box is rewritten only where lowering the case changed its text.
    for (int i = 0; i < kProjectKeywords; ++i)
        if (FKeywords[size_t(i)]->text() != request.Keywords[size_t(i)].Text)
            FKeywords[size_t(i)]->setText(request.Keywords[size_t(i)].Text);
    // The histories grow only after every check has passed, so a refused request leaves them
    // unchanged.
    addToHistory(FPageAddress, FPageAddress->currentText().trimmed());
    for (QComboBox *box : FCompetitors)
        addToHistory(box, box->currentText().trimmed());

    // Loads the stored general settings before copying them into the request as its branding.
    GeneralSettings().Load();
    request.Branding = GeneralSettings();
    const QString settingsProblem = Apply_Service_Settings(request, TServiceSettings::Load());
    // A service settings problem is only a warning; the run still starts.
    if (!settingsProblem.isEmpty())
        FDialogs.Inform(this, MainText(TMainText::strAppTitle), settingsProblem, QMessageBox::Warning);
    request.Options.ProjectFile = Project_File;

    // Turned on again in analysisFinished, which also hides the progress window.
    FAnalyzeButton->setEnabled(false);
    Command("CmdAnalyse")->setEnabled(false);
    FProgress->show();
    FAnalysis->Start(request);
}

void TFm_Main::Cancel_Analyse()
{
    // Does nothing when there is no analysis object or no run is going.
    if (FAnalysis && FAnalysis->Running())
        FAnalysis->Cancel();
}

bool TFm_Main::AnalysisRunning() const
{
    return FAnalysis->Running();
}

// Every outcome turns the command back on and is passed on through AnalysisFinished, but only a
// finished run marks that a report exists and opens its preview.
void TFm_Main::analysisFinished(const TAnalysisOutcome &outcome)
{
    FAnalyzeButton->setEnabled(true);
    Command("CmdAnalyse")->setEnabled(true);
    FProgress->hide();
    switch (outcome.Kind) {
    case TAnalyseOutcome::Finished:
        HasCreatedReport = true;
        Create_Preview(outcome.ReportPath);
        break;
    case TAnalyseOutcome::ReportFailed:
    case TAnalyseOutcome::Refused:
    case TAnalyseOutcome::NoWorkingDirectory:
    case TAnalyseOutcome::WorkingDirectoryRefused:
    case TAnalyseOutcome::Cancelled:
        // The run has told the user why, or the user cancelled it.
        break;
    }
    emit AnalysisFinished(outcome);
}
