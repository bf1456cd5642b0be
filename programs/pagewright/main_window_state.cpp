// The main window's state in the shared settings store: the window's place,
// the address histories, the keyword colours and the colour dialog's custom
// colours, and the recent projects.
#include "programs/pagewright/main_window.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"

namespace {

constexpr int kHistoryEntries = 21;
const char *const kHistoryGroups[] = {"Websites/Your Websites", "Websites/Competitor Website 1",
                                      "Websites/Competitor Website 2"};

QByteArray colorBinary(TSwatchColor color)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((color >> (8 * i)) & 0xFF);
    return bytes;
}

bool colorFromBinary(const QByteArray &bytes, TSwatchColor &color)
{
    if (bytes.size() != 4)
        return false;
    color = 0;
    for (int i = 0; i < 4; ++i)
        color |= TSwatchColor(quint8(bytes[i])) << (8 * i);
    color &= 0x00FFFFFFu;
    return true;
}

QString customColorName(int index)
{
    return QStringLiteral("Color") + QChar(u'A' + index);
}

// `frame` made to fit the screen it is on (the primary one when it is on
// none): a window larger than the screen at a high scale, or one stored on a
// screen that is gone, would open partly out of reach (a window manager may
// not maximize it).
QRect Fit_On_Screen(QRect frame)
{
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frame;
    const QRect available = screen->availableGeometry();
    // Room for the window manager's frame and title bar.
    const QSize room = available.size() - QSize(16, 48);
    if (frame.width() > room.width() || frame.height() > room.height()) {
        frame.setSize(frame.size().boundedTo(room));
        frame.moveCenter(available.center());
    }
    if (!available.contains(frame)) {
        frame.moveLeft(qBound(available.left(), frame.left(), available.right() - frame.width() + 1));
        frame.moveTop(qBound(available.top(), frame.top(), available.bottom() - frame.height() + 1));
    }
    return frame;
}

} // namespace

void TFm_Main::startMaximized()
{
    setWindowState(Qt::WindowMaximized);
    FMaximizeWhenShown.setSingleShot(true);
    FMaximizeWhenShown.start(3000);
}

void TFm_Main::loadWindowState()
{
    const TSettingsValues store = Open_Reg_Location();
    if (store.ContainsGroup(QStringLiteral("Window"))) {
        const QRect current = geometry();
        const auto number = [&store](const char *name, int otherwise) {
            return store.Value(QStringLiteral("Window/") + QLatin1String(name), otherwise).toInt();
        };
        const QRect restored(number("Left", current.left()), number("Top", current.top()),
                             number("Width", current.width()), number("Height", current.height()));
        setGeometry(Fit_On_Screen(restored));
        if (number("State", 0) == 2)
            startMaximized();
    } else {
        // First start: centred and maximized.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            setGeometry(Fit_On_Screen(frame));
        }
        startMaximized();
    }

    try {
        FRecent.Load();
    } catch (...) {
    }

    const std::array<QComboBox *, 3> boxes = {FPageAddress, FCompetitors[0], FCompetitors[1]};
    FLoadingInputs = true;
    for (size_t b = 0; b < boxes.size(); ++b) {
        const QString group = QLatin1String(kHistoryGroups[b]) + u'/';
        for (int i = 0; i < kHistoryEntries; ++i) {
            const QString address = store.Value(group + QStringLiteral("URL_%1").arg(i)).toString();
            if (!address.isEmpty())
                boxes[b]->addItem(address);
        }
        boxes[b]->setEditText(QString());
    }
    FLoadingInputs = false;

    for (int i = 0; i < kProjectKeywords; ++i) {
        TSwatchColor color;
        if (colorFromBinary(store.Value(QStringLiteral("Colors/Color %1").arg(i + 1)).toByteArray(), color))
            SetKeywordColor(i, color);
    }
    FCustomColors.clear();
    for (int i = 0; i < 16; ++i) {
        const QString hex = store.Value(QStringLiteral("Colors/Custom Colors/") + customColorName(i)).toString();
        FCustomColors.append(hex.size() == 6 ? QColor(u'#' + hex) : QColor(Qt::white));
    }
    // The four keyword colours stand first among the custom colours.
    for (int i = 0; i < kProjectKeywords; ++i)
        FCustomColors[i] = QColor(Swatch_Color_Name(FColors[size_t(i)]));
}

void TFm_Main::saveCustomColors() const
{
    TSettingsChanges changes;
    for (int i = 0; i < FCustomColors.size() && i < 16; ++i)
        if (FCustomColors[i].isValid())
            changes.SetString(QStringLiteral("Colors/Custom Colors/") + customColorName(i),
                              FCustomColors[i].name().mid(1).toUpper());
    try {
        Write_Settings_Changes(changes);
    } catch (const TRegistryError &) {
        // Not kept for the next start; the store stays as it was.
    }
}

void TFm_Main::saveWindowState()
{
    TSettingsChanges changes;
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    changes.SetNumber(QStringLiteral("Window/Width"), normal.width());
    changes.SetNumber(QStringLiteral("Window/Height"), normal.height());
    changes.SetNumber(QStringLiteral("Window/Left"), normal.left());
    changes.SetNumber(QStringLiteral("Window/Top"), normal.top());
    changes.SetNumber(QStringLiteral("Window/State"), isMinimized() ? 1 : isMaximized() ? 2 : 0);

    const std::array<QComboBox *, 3> boxes = {FPageAddress, FCompetitors[0], FCompetitors[1]};
    for (size_t b = 0; b < boxes.size(); ++b) {
        const QString group = QLatin1String(kHistoryGroups[b]);
        changes.RemoveGroup(group);
        for (int i = 0; i < boxes[b]->count() && i < kHistoryEntries; ++i)
            changes.SetString(group + QStringLiteral("/URL_%1").arg(i), boxes[b]->itemText(i));
    }
    for (int i = 0; i < kProjectKeywords; ++i)
        changes.SetBytes(QStringLiteral("Colors/Color %1").arg(i + 1), colorBinary(FColors[size_t(i)]));
    try {
        Write_Settings_Changes(changes);
    } catch (const TRegistryError &) {
        // Not kept for the next start; the store stays as it was.
    }
    try {
        FRecent.Store();
    } catch (...) {
    }
}
