/*
 * Reports an analysis run's stages on a console stream, either as a 30-column bar redrawn in place
 * on a terminal or as one plain line per call. SetSwitchedOffSteps must come before
 * InitializeProgressForm, which uses the switched-off stages and the page and search-engine counts
 * to fix the total number of steps. Each Set...Progress call then moves FSteps within that total,
 * and Show draws it. CloseProgress ends the bar's line, and the two message methods remember the
 * last text they wrote.
 */
#include "programs/cli/console_progress.h"

#include <QString>
#include <QStringList>

#include <unistd.h>

#include "programs/cli/cli_output.h"

TConsoleProgress::TConsoleProgress(std::FILE *stream)
    : FStream(stream)
    , FTerminal(isatty(fileno(stream)) != 0)
{
}

void TConsoleProgress::InitializeProgressForm(int pages, int searchEngines)
{
    FPages = pages;
    FSearchEngines = searchEngines;
    // Loading and validating each page, the families, the ranks, the report:
    // those that run.
    FTotalSteps = pages + (FOff.Validation ? 0 : pages) + (FOff.Search ? 0 : searchEngines) + (FOff.Rank ? 0 : 1) + 1;
    // A second run through the same object starts its bar from empty.
    FSteps = 0;
    FOpen = true;
    QStringList off;
    if (FOff.Validation)
        off << QStringLiteral("markup validation");
    if (FOff.Search)
        off << QStringLiteral("search positions");
    if (FOff.Rank)
        off << QStringLiteral("popularity");
    if (!off.isEmpty())
        CliWrite(FStream, QStringLiteral("Switched off: %1\n").arg(off.join(QStringLiteral(", "))));
    Show(QStringLiteral("Analyzing..."));
}

void TConsoleProgress::SetDownloadingProgress(int done)
{
    FSteps = done;
    Show(QStringLiteral("Downloading pages (%1 of %2)").arg(done).arg(FPages));
}

void TConsoleProgress::SetValidatingProgress(int done)
{
    if (FOff.Validation)
        return;
    // Validation steps come after the download steps. With 10 pages, validating page 4 gives 10 +
    // 4 = 14 steps done.
    FSteps = FPages + done;
    Show(QStringLiteral("Validating pages (%1 of %2)").arg(done).arg(FPages));
}

void TConsoleProgress::SetSearchPosProgress(int done)
{
    if (FOff.Search)
        return;
    Show(QStringLiteral("Determining search engine positions (%1 of %2)").arg(done).arg(FSearchEngines));
}

void TConsoleProgress::SetAlexaProgress(int)
{
    if (FOff.Rank)
        return;
    Show(QStringLiteral("Determining Alexa Rank"));
}

void TConsoleProgress::SetReportProgress(bool done)
{
    // Only the finished report fills the bar. Every stage's steps count as done then, even those
    // whose calls never moved FSteps.
    if (done)
        FSteps = FTotalSteps;
    Show(QStringLiteral("Generating report"));
}

void TConsoleProgress::CloseProgress()
{
    // Plain lines already end with a newline, so only an open bar on a terminal needs one.
    if (FOpen && FTerminal)
        CliWrite(FStream, QByteArray("\n"));
    FOpen = false;
}

void TConsoleProgress::ShowInformation(const QString &text)
{
    FLastMessage = text;
    CliWrite(FStream, text + u'\n');
}

void TConsoleProgress::ShowStop(const QString &text)
{
    FLastMessage = text;
    CliWrite(FStream, QStringLiteral("pagewright-cli analyze: ") + text + u'\n');
}

void TConsoleProgress::Show(const QString &stage)
{
    if (!FTerminal) {
        CliWrite(FStream, stage + u'\n');
        return;
    }
    constexpr int kWidth = 30;
    // With 7 of 20 steps done, 7 * 30 / 20 = 10 columns are filled. qMax keeps the divisor at
    // least 1, and qBound keeps the bar within 0 to 30 columns.
    const int filled = qBound(0, FSteps * kWidth / qMax(1, FTotalSteps), kWidth);
    const QString bar = QString(filled, u'#') + QString(kWidth - filled, u'-');
    // "\r" returns to the line's start and "\x1b[K" clears to its end, so a shorter stage text
    // leaves nothing of the longer one before it.
    CliWrite(FStream, QStringLiteral("\r\x1b[K[%1] %2").arg(bar, stage));
}
