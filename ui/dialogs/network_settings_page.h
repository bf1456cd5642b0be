#pragma once
// The Options dialog's Network page: every outside address the programs use
// (the markup validator, the search hosts, the popularity service, the
// notification service), the extra CA certificates, the search pause and
// the proxy, as "pagewright-cli settings" lists them, so that nothing leaves
// the machine without the user being able to see where it goes.
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

class TNetworkSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit TNetworkSettingsPage(QWidget *parent = nullptr);

    // Shows the stored values (a setting's default while none is stored).
    void Load();
    // Why a changed value cannot be stored ("bing-host: ..."); empty when
    // every one can. Nothing is stored then.
    QString Problem() const;
    // Stores the values that changed since Load; a field emptied goes back
    // to its setting's default. True when it stored any. Throws
    // TRegistryError when the store cannot be written.
    bool Store();
    void Retranslate();

private:
    struct TRow {
        const char *Setting;
        QLabel *Label;
        QLineEdit *Edit;
        QString Shown; // what Load put there
    };
    QWidget *FScroll = nullptr;
    QLabel *FIntro = nullptr;
    QList<TRow> FRows;
};
