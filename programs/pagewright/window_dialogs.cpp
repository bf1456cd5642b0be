/*
 * Implements the dialog interface with Qt's standard dialogs. Every message box goes through one
 * helper that shows the text as plain text and returns the pressed button. The file and colour
 * choices wrap QFileDialog and QColorDialog, and the last three methods hand on to the options,
 * project settings and about dialogs.
 */
#include "programs/pagewright/window_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/about/about_box.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/project_settings_dialog.h"

namespace {

QMessageBox::StandardButton ask(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon,
                                QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // Messages quote file names and addresses: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void TWindowDialogs::Inform(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    ask(parent, caption, text, icon, QMessageBox::Ok);
}

bool TWindowDialogs::AskYesNo(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    return ask(parent, caption, text, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

IWindowDialogs::TAnswer TWindowDialogs::AskYesNoCancel(QWidget *parent, const QString &caption, const QString &text,
                                                       QMessageBox::Icon icon)
{
    // Any answer other than Yes or No, such as Escape, counts as Cancel.
    switch (ask(parent, caption, text, icon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

QString TWindowDialogs::OpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString TWindowDialogs::SaveFileName(QWidget *parent, const QString &title, const QString &startPath,
                                     const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title, startPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // A start path that is a file, or not an existing folder (a new name), is preselected; a
    // folder only sets where the dialog opens.
    if (QFileInfo(startPath).isFile() || !QFileInfo(startPath).isDir())
        dialog.selectFile(startPath);
    // A rejected dialog or an empty selection gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool TWindowDialogs::ChooseColor(QWidget *parent, QColor &color, QList<QColor> &customColors)
{
    // Hands the caller's colours to the dialog's shared custom slots, at most as many as the
    // dialog has.
    for (int i = 0; i < customColors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, customColors[i]);
    const QColor chosen = QColorDialog::getColor(color, parent);
    // The list is rewritten even on cancel and ends with exactly as many entries as the dialog has
    // slots, whatever its length before; e.g. three given colours come back followed by the
    // dialog's remaining slots.
    customColors.clear();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        customColors.append(QColorDialog::customColor(i));
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool TWindowDialogs::ShowOptions(QWidget *parent)
{
    return Execute_Options_Dialog(parent);
}

bool TWindowDialogs::ShowProjectSettings(QWidget *parent, TEngineSelections &selections)
{
    return Execute_Project_Settings(parent, selections);
}

void TWindowDialogs::ShowAbout(QWidget *parent)
{
    Show_About_Box(parent);
}
