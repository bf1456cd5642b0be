#pragma once
// The messages an analysis shows before it starts, as message boxes of the
// main window.
#include "engine/pipeline/analyse_progress.h"

class IWindowDialogs;
class QWidget;

class TWindowMessages : public IAnalyseMessages {
public:
    TWindowMessages(IWindowDialogs &dialogs, QWidget *window) : FDialogs(dialogs), FWindow(window) {}
    void ShowInformation(const QString &text) override;
    void ShowStop(const QString &text) override;

private:
    IWindowDialogs &FDialogs;
    QWidget *FWindow;
};
