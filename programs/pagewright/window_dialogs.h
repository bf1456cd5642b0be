#pragma once
// Every question, message and file or colour choice the main window puts to
// the user goes through this interface, so that tests can answer in place of
// a person; TWindowDialogs asks with the platform's dialogs.
#include <QColor>
#include <QMessageBox>
#include <QString>

#include "engine/model/engine_families.h"

class QWidget;

class IWindowDialogs {
public:
    enum TAnswer { Yes, No, Cancel };
    virtual ~IWindowDialogs() = default;

    virtual void Inform(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) = 0;
    virtual bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) = 0;
    virtual TAnswer AskYesNoCancel(QWidget *parent, const QString &caption, const QString &text,
                                   QMessageBox::Icon icon) = 0;
    // Empty when cancelled. `filter` in Qt's form ("Name (*.x);;All Files (*)").
    virtual QString OpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
    // Asks before replacing an existing file; adds `defaultSuffix` to a name without one.
    virtual QString SaveFileName(QWidget *parent, const QString &title, const QString &startPath, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    // `customColors` are the dialog's custom colours, read and written back.
    virtual bool ChooseColor(QWidget *parent, QColor &color, QList<QColor> &customColors) = 0;
    // The three dialogs of their own; true when something changed.
    virtual bool ShowOptions(QWidget *parent) = 0;
    // `selections`: the project's engines per family, replaced after OK.
    virtual bool ShowProjectSettings(QWidget *parent, TEngineSelections &selections) = 0;
    virtual void ShowAbout(QWidget *parent) = 0;
};

class TWindowDialogs : public IWindowDialogs {
public:
    void Inform(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) override;
    bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) override;
    TAnswer AskYesNoCancel(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) override;
    QString OpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &title, const QString &startPath, const QString &filter,
                         const QString &defaultSuffix) override;
    bool ChooseColor(QWidget *parent, QColor &color, QList<QColor> &customColors) override;
    bool ShowOptions(QWidget *parent) override;
    bool ShowProjectSettings(QWidget *parent, TEngineSelections &selections) override;
    void ShowAbout(QWidget *parent) override;
};
