#pragma once

#include <QFuture>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QThreadPool>

#include <QCoroTask>

#include <optional>

namespace kivelle {

// The user's preferences and the last window bounds, kept in settings.json in
// the data directory. A missing or damaged file never stops the program: what
// cannot be read keeps its default.
class SettingsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(ThemeMode theme READ theme WRITE setTheme NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)

public:
    // Which palette the program uses; `system` follows the operating system.
    enum class ThemeMode { system, light, dark };
    Q_ENUM(ThemeMode)

    // Defaults; nothing is read until load().
    explicit SettingsStore(QString dataDirectory, QObject* parent = nullptr);
    ~SettingsStore() override;

    // Reads settings.json once at start. Keys are read in file order "theme",
    // "reduce_motion", "last_seen_version", "window"; the first bad value (or
    // a missing or damaged file) silently ends reading, keeping what was read.
    QCoro::Task<> load();

    // Writes the whole current state to settings.json. Never throws: a
    // failure goes to the debug log. Saves run one after another.
    QCoro::Task<> save();

    ThemeMode theme() const { return m_theme; }
    bool reduceMotion() const { return m_reduceMotion; }
    const std::optional<QString>& lastSeenVersion() const { return m_lastSeenVersion; }
    const std::optional<QRectF>& window() const { return m_window; }

    // Emit changed() and start a save without waiting for it.
    void setTheme(ThemeMode mode);
    void setReduceMotion(bool value);

    // Plain setters: no signal and no save; the caller saves.
    void setLastSeenVersion(std::optional<QString> version) { m_lastSeenVersion = std::move(version); }
    void setWindow(std::optional<QRectF> bounds) { m_window = std::move(bounds); }

    // settings.json in the data directory.
    QString file() const;

    // The compact JSON that save() writes for the current state.
    QByteArray toJson() const;

    // Reads the bytes of a settings.json as load() does: keys in the order
    // above, stopping silently at the first bad value. Emits nothing.
    void apply(const QByteArray& bytes);

Q_SIGNALS:
    void changed();

private:
    QFuture<QString> enqueueSave();

    QString m_dataDirectory;
    ThemeMode m_theme = ThemeMode::dark;
    bool m_reduceMotion = false;
    std::optional<QString> m_lastSeenVersion;
    std::optional<QRectF> m_window;
    QThreadPool m_writer;
};

using ThemeMode = SettingsStore::ThemeMode;

} // namespace kivelle
