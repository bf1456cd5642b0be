/*
 * Shows an analysis's pre-start messages as message boxes of the main window under the program's
 * title, with an information or critical icon by kind.
 */
#include "programs/pagewright/window_messages.h"

#include "programs/pagewright/main_text_table.h"
#include "programs/pagewright/window_dialogs.h"

void TWindowMessages::ShowInformation(const QString &text)
{
    FDialogs.Inform(FWindow, MainText(TMainText::strAppTitle), text, QMessageBox::Information);
}

void TWindowMessages::ShowStop(const QString &text)
{
    FDialogs.Inform(FWindow, MainText(TMainText::strAppTitle), text, QMessageBox::Critical);
}
