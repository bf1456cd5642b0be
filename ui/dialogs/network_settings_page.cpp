/*
 * Builds the Network page as a scrolling form with one labelled line edit per entry of
 * kNetworkSettings, and moves values between those edits and the stored settings. Load records
 * each stored value in its row's Shown field; Problem and Store compare the trimmed edit text with
 * Shown, so only changed fields are checked or written. Problem is meant to run before Store,
 * which writes without checking. Retranslate sets the captions, placeholders saying what an empty
 * field means, and tooltips with the command-line name.
 */
#include "ui/dialogs/network_settings_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/settings/stored_settings.h"
#include "base/url/proxy_setting.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/dialog_text_table.h"
#include "ui/scaling/display_scaling.h"

namespace {

// One row's static description: the setting name, its caption id, and the placeholder id shown
// while the field is empty.
struct TNetworkSetting {
    const char *Name;
    TDialogText Caption;
    TDialogText Empty; // what an empty field means
};

const TNetworkSetting kNetworkSettings[] = {
    {SettingName::Validator, TDialogText::strNetworkValidator, TDialogText::strNetworkDefault},
    {SettingName::GoogleHost, TDialogText::strNetworkGoogleHost, TDialogText::strNetworkDefault},
    {SettingName::BingHost, TDialogText::strNetworkBingHost, TDialogText::strNetworkDefault},
    {SettingName::PopularityHost, TDialogText::strNetworkPopularityHost, TDialogText::strNetworkOff},
    {SettingName::NotificationService, TDialogText::strNetworkNotificationService, TDialogText::strNetworkOff},
    {SettingName::CaCertificates, TDialogText::strNetworkCaCertificates, TDialogText::strNetworkSystemOnly},
    {SettingName::SearchPause, TDialogText::strNetworkSearchPause, TDialogText::strNetworkDefault},
    {kProxySettingName, TDialogText::strNetworkProxy, TDialogText::strNetworkProxyEnvironment},
};

// Linear search by name; an unknown name gives the first entry. The rows are made from this same
// table, so Retranslate's lookups always find their own entry.
const TNetworkSetting &networkSetting(const char *name)
{
    for (const TNetworkSetting &setting : kNetworkSettings)
        if (QLatin1String(setting.Name) == QLatin1String(name))
            return setting;
    return kNetworkSettings[0];
}

} // namespace

TNetworkSettingsPage::TNetworkSettingsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tsNetwork"));
    // Eight rows and their introduction: they scroll when the dialog is small
    // (large text, a small screen) rather than make it grow.
    auto *scroll = new QScrollArea(this);
    FScroll = scroll;
    scroll->setObjectName(QStringLiteral("saNetwork"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The rows widget has no parent until setWidget hands it to the scroll area.
    auto *rows = new QWidget;
    FIntro = new QLabel(rows);
    FIntro->setObjectName(QStringLiteral("lbNetworkIntro"));
    FIntro->setWordWrap(true);
    auto *form = new QFormLayout(rows);
    form->setContentsMargins(DefAdjust(12), DefAdjust(12), DefAdjust(12), DefAdjust(12));
    form->setVerticalSpacing(DefAdjust(6));
    // A row too narrow for label and edit side by side puts the edit under its label.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->addRow(FIntro);
    for (const TNetworkSetting &setting : kNetworkSettings) {
        auto *edit = new QLineEdit(rows);
        edit->setObjectName(QStringLiteral("ed_") + QString::fromLatin1(setting.Name));
        edit->setMinimumWidth(DefAdjust(160));
        QLabel *label = Buddy_Label(edit, rows);
        form->addRow(label, edit);
        // Shown stays empty until Load fills it.
        FRows.append({setting.Name, label, edit, QString()});
    }
    scroll->setWidget(rows);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    Retranslate();
}

void TNetworkSettingsPage::Retranslate()
{
    FIntro->setText(DialogText(TDialogText::strNetworkIntro));
    FScroll->setAccessibleName(DialogText(TDialogText::strOptionsNetworkTab));
    for (TRow &row : FRows) {
        const TNetworkSetting &setting = networkSetting(row.Setting);
        Set_Label(row.Label, DialogText(setting.Caption));
        row.Edit->setPlaceholderText(DialogText(setting.Empty));
        // The setting's name, as the command line knows it.
        row.Edit->setToolTip(QStringLiteral("pagewright-cli settings %1").arg(QLatin1String(row.Setting)));
    }
}

void TNetworkSettingsPage::Load()
{
    for (TRow &row : FRows) {
        row.Shown = StoredSettingValue(*FindStoredSetting(QLatin1String(row.Setting)));
        row.Edit->setText(row.Shown);
    }
}

QString TNetworkSettingsPage::Problem() const
{
    for (const TRow &row : FRows) {
        // Values are trimmed before comparing, so spaces added around an unchanged value count as
        // no change.
        const QString value = row.Edit->text().trimmed();
        // An empty field means unset, which needs no check.
        if (value == row.Shown || value.isEmpty())
            continue;
        const QString problem = StoredSettingProblem(*FindStoredSetting(QLatin1String(row.Setting)), value);
        if (!problem.isEmpty()) {
            // The accessible name is the caption Set_Label gave the edit with its mnemonic
            // removed; a trailing colon is cut so the message reads "Caption: problem".
            QString name = row.Edit->accessibleName();
            if (name.endsWith(u':'))
                name.chop(1);
            return QStringLiteral("%1: %2").arg(name, problem);
        }
    }
    return {};
}

bool TNetworkSettingsPage::Store()
{
    bool stored = false;
    for (TRow &row : FRows) {
        const QString value = row.Edit->text().trimmed();
        if (value == row.Shown)
            continue;
        const TStoredSetting &setting = *FindStoredSetting(QLatin1String(row.Setting));
        // Emptying a field removes the stored value rather than storing an empty string.
        if (value.isEmpty())
            UnsetSetting(setting);
        else
            StoreSetting(setting, value);
        // Updating Shown makes a second Store write only later changes; if a write throws, the
        // rows before it are already stored and updated.
        row.Shown = value;
        stored = true;
    }
    return stored;
}
