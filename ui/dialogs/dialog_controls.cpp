/*
 * Helpers the dialogs use to create buddy labels, caption them, derive screen-reader names and add
 * OK and Cancel buttons.
 */
#include "ui/dialogs/dialog_controls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

QString Without_Mnemonic(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    // Example: "Save && &Quit" gives "Save & Quit": a doubled ampersand keeps one copy by skipping
    // past the second, a single one is dropped, and so is a lone trailing '&'.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                plain += caption.at(++i);
            continue;
        }
        plain += caption.at(i);
    }
    return plain;
}

QLabel *Buddy_Label(QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setBuddy(buddy);
    return label;
}

void Set_Label(QLabel *label, const QString &caption)
{
    label->setText(caption);
    if (QWidget *buddy = label->buddy())
        buddy->setAccessibleName(Without_Mnemonic(caption));
}

QDialogButtonBox *Ok_Cancel_Buttons(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    // OK gets only AcceptRole and the default flag here; nothing is connected to it, so the caller
    // decides what it does.
    ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}
