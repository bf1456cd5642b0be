#pragma once
// Small pieces the dialogs build their controls from.
#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QWidget;

// A caption as a screen reader should say it: "&&" becomes "&", any other
// "&" (the mnemonic marker) is dropped.
QString Without_Mnemonic(const QString &caption);

// A label for `buddy`: its mnemonic moves the focus there.
QLabel *Buddy_Label(QWidget *buddy, QWidget *parent);

// Sets the label's caption and names its buddy after it for screen readers
// (edits, lists and pictures have no caption of their own).
void Set_Label(QLabel *label, const QString &caption);

// The dialog's OK (default) and Cancel buttons, named "btnOK" and
// "btnCancel"; Cancel rejects the dialog, what OK does is the caller's.
QDialogButtonBox *Ok_Cancel_Buttons(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
