/*
 * A modal dialog with one row per analysis stage, each row an icon marking it done or pending
 * beside a text counting finished items against a total. InitializeProgressForm sets the totals
 * and resets every row; each Set...Progress call then stores its stage's count and marks the row
 * done once the count reaches its total. Stages that are switched off lose their rows and are
 * named in a note below. Cancel, Escape and closing the window only emit CancelRequested; the
 * dialog is hidden by CloseProgress.
 */
#include "programs/pagewright/progress_window.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

#include "base/files/app_paths.h"
#include "programs/pagewright/main_text_table.h"

namespace {

constexpr int kIconSize = 16; // logical pixels; the SVG icons stay sharp at any scale

// Uses the bundled SVG when it exists and otherwise a standard style icon, so every row shows an
// icon.
QIcon stageIcon(bool done, const QStyle *style)
{
    const QString file = Get_Application_Path() + (done ? QStringLiteral("icons/actions/check.svg")
                                                        : QStringLiteral("icons/actions/clock.svg"));
    if (QFileInfo::exists(file))
        return QIcon(file);
    return style->standardIcon(done ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserReload);
}

} // namespace

TFm_Progress::TFm_Progress(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Fm_Progress"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    FHeading = new QLabel(this);
    QFont headingFont = FHeading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    headingFont.setBold(true);
    FHeading->setFont(headingFont);
    layout->addWidget(FHeading);

    auto *rows = new QGridLayout;
    // Only the text column stretches, so extra width goes to the texts while the icon column stays
    // fixed.
    rows->setColumnStretch(1, 1);
    for (int stage = 0; stage < StageCount; ++stage) {
        FIcons[stage] = new QLabel(this);
        FIcons[stage]->setFixedSize(kIconSize, kIconSize);
        FTexts[stage] = new QLabel(this);
        // A minimum of about 48 average characters keeps the dialog from resizing as the counts
        // grow.
        FTexts[stage]->setMinimumWidth(FTexts[stage]->fontMetrics().averageCharWidth() * 48);
        rows->addWidget(FIcons[stage], stage, 0);
        rows->addWidget(FTexts[stage], stage, 1);
    }
    layout->addLayout(rows);
    FSwitchedOff = new QLabel(this);
    FSwitchedOff->setObjectName(QStringLiteral("lblSwitchedOff"));
    FSwitchedOff->setWordWrap(true);
    FSwitchedOff->setHidden(true);
    layout->addWidget(FSwitchedOff);

    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy
    bar->setTextVisible(false);
    layout->addWidget(bar);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    // The button only emits CancelRequested; stopping the work and closing are up to the receiver.
    connect(FCancel, &QPushButton::clicked, this, &TFm_Progress::CancelRequested);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);
    retranslate();
    // Placeholder totals of 1 page and 3 search engines give the texts numbers before the first
    // real InitializeProgressForm.
    InitializeProgressForm(1, 3);
}

void TFm_Progress::retranslate()
{
    setWindowTitle(MainText(TMainText::strProgressCaption));
    FHeading->setText(MainText(TMainText::strProgressHeading));
    FCancel->setText(MainText(TMainText::strCancel));
    FCancel->setAccessibleName(FCancel->text());
    for (int stage = 0; stage < StageCount; ++stage)
        setStage(TStage(stage), StageText(TStage(stage)), FDone[stage]);
    FSwitchedOff->setText(SwitchedOffText());
}

bool TFm_Progress::StageShown(TStage stage) const
{
    // isHidden rather than isVisible, so the answer is right while the dialog itself is hidden.
    return !FTexts[stage]->isHidden();
}

QString TFm_Progress::SwitchedOffText() const
{
    QStringList off;
    if (FOff.Validation)
        off << MainText(TMainText::strStepValidation);
    if (FOff.Search)
        off << MainText(TMainText::strStepSearch);
    if (FOff.Rank)
        off << MainText(TMainText::strStepRank);
    // With validation and rank switched off, their names are joined with ", " into the message;
    // when nothing is off the result is empty.
    return off.isEmpty() ? QString() : MainText(TMainText::strProgressSwitchedOff).arg(off.join(QStringLiteral(", ")));
}

void TFm_Progress::SetSwitchedOffSteps(const TSwitchedOffSteps &off)
{
    FOff = off;
    // Only validation, search and rank can be switched off; the download and report rows always
    // show.
    const std::array<std::pair<TStage, bool>, 3> rows = {
        {{stValidation, off.Validation}, {stSearch, off.Search}, {stRank, off.Rank}}};
    for (const auto &[stage, hidden] : rows) {
        FIcons[stage]->setHidden(hidden);
        FTexts[stage]->setHidden(hidden);
    }
    FSwitchedOff->setText(SwitchedOffText());
    FSwitchedOff->setHidden(!off.Any());
}

void TFm_Progress::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

QString TFm_Progress::StageText(TStage stage) const
{
    switch (stage) {
    case stDownload:
        // Downloading and validating count against pages, searching against search engines; the
        // rank and report texts carry no numbers.
        return MainText(TMainText::strProgressDownloading).arg(FCounts[stage]).arg(FPages);
    case stValidation:
        return MainText(TMainText::strProgressValidating).arg(FCounts[stage]).arg(FPages);
    case stSearch:
        return MainText(TMainText::strProgressSearchPositions).arg(FCounts[stage]).arg(FSearchEngines);
    case stRank:
        return MainText(TMainText::strProgressRank);
    case stReport:
    case StageCount:
        break;
    }
    return MainText(TMainText::strProgressReport);
}

void TFm_Progress::setStage(TStage stage, const QString &text, bool done)
{
    // The done state is stored so retranslate can redraw the row unchanged.
    FDone[stage] = done;
    FTexts[stage]->setText(text);
    FIcons[stage]->setPixmap(stageIcon(done, style()).pixmap(kIconSize, kIconSize));
    // Assistive technology reads the state with the row.
    const QString state = done ? MainText(TMainText::strStageDone) : MainText(TMainText::strStagePending);
    FTexts[stage]->setAccessibleName(text + QStringLiteral(", ") + state);
    FIcons[stage]->setAccessibleName(state);
}

void TFm_Progress::InitializeProgressForm(int pages, int searchEngines)
{
    FPages = pages;
    FSearchEngines = searchEngines;
    FCounts.fill(0);
    for (int stage = 0; stage < StageCount; ++stage)
        setStage(TStage(stage), StageText(TStage(stage)), false);
    FCancel->setEnabled(true);
}

void TFm_Progress::SetDownloadingProgress(int done)
{
    FCounts[stDownload] = done;
    // The row is done once the count reaches its total; for example 3 of 3 pages.
    setStage(stDownload, StageText(stDownload), done >= FPages);
}

void TFm_Progress::SetValidatingProgress(int done)
{
    FCounts[stValidation] = done;
    setStage(stValidation, StageText(stValidation), done >= FPages);
}

void TFm_Progress::SetSearchPosProgress(int done)
{
    FCounts[stSearch] = done;
    setStage(stSearch, StageText(stSearch), done >= FSearchEngines);
}

void TFm_Progress::SetAlexaProgress(int done)
{
    FCounts[stRank] = done;
    // Rank completion is measured against the page total, although its text shows no count.
    setStage(stRank, StageText(stRank), done >= FPages);
}

void TFm_Progress::SetReportProgress(bool done)
{
    setStage(stReport, StageText(stReport), done);
}

void TFm_Progress::CloseProgress()
{
    // Only hidden, so the same dialog can be shown again after InitializeProgressForm.
    hide();
}

void TFm_Progress::reject()
{
    // Overriding reject keeps Escape and the close button from closing the dialog; they only ask
    // for cancellation.
    emit CancelRequested();
}
