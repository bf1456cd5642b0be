/*
 * Shows information and stop messages over FWindow through FDialogs, both titled with the
 * program's title.
 */
#include "app/main/window_messages.h"

#include "app/main/main_text_table.h"
#include "app/main/window_dialogs.h"

void TWindowMessages::ShowInformation(const QString &text)
{
    FDialogs.Inform(FWindow, MainText(TMainText::strAppTitle), text, QMessageBox::Information);
}

void TWindowMessages::ShowStop(const QString &text)
{
    FDialogs.Inform(FWindow, MainText(TMainText::strAppTitle), text, QMessageBox::Critical);
}
