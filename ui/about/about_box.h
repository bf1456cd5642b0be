#pragma once
// The About box: the program's name, version and icon, the rights notice,
// links to the maker's home page, support page and forum, and the credits.
#include <QDialog>
#include <QIcon>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFm_About : public QDialog {
    Q_OBJECT
public:
    explicit TFm_About(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void OpenLink(const QString &address);

    QLabel *imgIcon = nullptr;
    QLabel *lbTitle = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *lbRights = nullptr;
    QLabel *lnkHome = nullptr;
    QLabel *lnkSupport = nullptr;
    QLabel *lnkForum = nullptr;
    QPlainTextEdit *mmCredits = nullptr;
    QPushButton *btnOK = nullptr;
};

// Shows the About box modally over `parent` and frees it when it closes.
void Show_About_Box(QWidget *parent);

// The program's icon from the data folder; a null icon when the file is
// missing or cannot be read.
QIcon Program_Icon();
