/*
 * Holds the preferences in memory and mirrors them to one JSON file. Loading fetches the bytes
 * through a helper away from the calling code, then apply() fills the members key by key. Saving
 * goes the other way: toJson() takes a snapshot on the calling thread, enqueueSave() hands it to a
 * one-thread pool, and a future carries the error text back to save(). The pool's tasks own
 * everything they use, so the members are touched only outside them.
 */
#include "app/settings_store.h"

#include "app/async.h"
#include "app/errors.h"
#include "app/files.h"
#include "app/json_input.h"
#include "app/log.h"
#include "app/paths.h"

#include <QCoroFuture>
#include <QPointer>
#include <QPromise>

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <utility>

namespace kivelle {

namespace {

// One table serves both directions, so a name that is written can also be read back.
constexpr std::array<std::pair<const char*, ThemeMode>, 3> kThemeNames { {
    { "system", ThemeMode::system },
    { "light", ThemeMode::light },
    { "dark", ThemeMode::dark },
} };

const char* themeName(ThemeMode mode)
{
    for (const auto& [name, value] : kThemeNames) {
        if (value == mode)
            return name;
    }
    // Reached only by a value missing from the table; it matches the fallback of themeFrom().
    return "dark";
}

// Any other value, or none, gives the default.
ThemeMode themeFrom(const nlohmann::json* value)
{
    if (value && value->is_string()) {
        for (const auto& [name, mode] : kThemeNames) {
            if (value->get_ref<const std::string&>() == name)
                return mode;
        }
    }
    return ThemeMode::dark;
}

} // namespace

SettingsStore::SettingsStore(QString dataDirectory, QObject* parent)
    : QObject(parent)
    , m_dataDirectory(std::move(dataDirectory))
{
    // One writer thread: saves land in the order they were asked for.
    m_writer.setMaxThreadCount(1);
    // A negative timeout keeps the idle writer thread alive between saves.
    m_writer.setExpiryTimeout(-1);
}

SettingsStore::~SettingsStore()
{
    // Saves already asked for still reach the disk.
    m_writer.waitForDone();
}

QString SettingsStore::file() const
{
    return joinPath(m_dataDirectory, QStringLiteral("settings.json"));
}

QCoro::Task<> SettingsStore::load()
{
    // The store may be destroyed while the read is pending. The pointer then turns null and the
    // bytes are dropped instead of being applied to a dead object.
    QPointer<SettingsStore> self(this);
    // GCC 12 mishandles temporaries with captures inside a co_await operand:
    // keep the work in a named variable.
    auto read = [path = file()] { return readWholeFile(path); };
    QByteArray bytes;
    try {
        bytes = co_await runOffThread(std::move(read));
    } catch (const std::exception&) {
        co_return; // no file or unreadable: defaults
    }
    if (self)
        apply(bytes);
}

void SettingsStore::apply(const QByteArray& bytes)
{
    using nlohmann::json;
    json document;
    try {
        document = parseJson(bytes);
    } catch (const json::exception&) {
        return;
    }
    if (!document.is_object())
        return;
    // A key holding null counts as absent, so it does not end the reading.
    const auto present = [&document](const char* key) -> const json* {
        const auto it = document.find(key);
        return it == document.end() || it->is_null() ? nullptr : &*it;
    };

    // Unlike the keys below, a bad theme does not stop the reading, and a missing one resets the
    // member to dark instead of leaving it alone.
    m_theme = themeFrom(present("theme"));

    if (const json* value = present("reduce_motion")) {
        // Returning keeps what was already assigned: with "reduce_motion" true and
        // "last_seen_version" 5, the flag is set, the number ends the reading and "window" is
        // never looked at.
        if (!value->is_boolean())
            return;
        m_reduceMotion = value->get<bool>();
    }

    if (const json* value = present("last_seen_version")) {
        if (!value->is_string())
            return;
        m_lastSeenVersion = QString::fromStdString(value->get_ref<const std::string&>());
    }

    if (const json* value = present("window")) {
        if (!value->is_array() || value->size() != 4)
            return;
        // The four numbers are collected first, so a bad one cannot leave a half-changed
        // rectangle.
        std::array<double, 4> numbers {};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (!(*value)[i].is_number())
                return;
            numbers[i] = (*value)[i].get<double>();
        }
        // left, top, width, height
        m_window = QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
}

QByteArray SettingsStore::toJson() const
{
    // The ordered variant keeps the keys in insertion order, where plain json would sort them.
    // Unset optionals are left out: the defaults give {"theme":"dark","reduce_motion":false}.
    nlohmann::ordered_json object;
    object["theme"] = themeName(m_theme);
    object["reduce_motion"] = m_reduceMotion;
    if (m_lastSeenVersion)
        object["last_seen_version"] = m_lastSeenVersion->toStdString();
    if (m_window) {
        const QRectF& w = *m_window;
        object["window"] = { w.left(), w.top(), w.width(), w.height() };
    }
    return QByteArray::fromStdString(object.dump());
}

QFuture<QString> SettingsStore::enqueueSave()
{
    // Each save writes the state of the moment it was asked for; the single
    // writer thread keeps an older state from landing after a newer one.
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> done = promise->future();
    promise->start();
    // The captures are evaluated here, on the calling thread, so the task never reads the store.
    // The promise is shared because QPromise can only be moved, while the shared pointer lets the
    // task be copied.
    m_writer.start([promise, path = file(), bytes = toJson()] {
        QString error;
        try {
            writeReplacing(path, bytes);
        } catch (const std::exception& e) {
            error = describe(e);
        }
        // An empty text means success. Errors travel as a result, so whoever awaits the future
        // needs no try block.
        promise->addResult(error);
        promise->finish();
    });
    return done;
}

QCoro::Task<> SettingsStore::save()
{
    // Nothing after the await touches a member, so the coroutine may finish after the store is
    // gone.
    QFuture<QString> write = enqueueSave();
    const QString error = co_await write;
    if (!error.isEmpty())
        qCDebug(lcKivelle).noquote() << QStringLiteral("настройки не сохранены: ") + error;
}

void SettingsStore::setTheme(ThemeMode mode)
{
    // The member is set before the signal, so directly connected slots see the new value. The save
    // comes last and its snapshot includes whatever those slots changed. Setting the same value
    // again still emits and writes.
    m_theme = mode;
    Q_EMIT changed();
    save();
}

void SettingsStore::setReduceMotion(bool value)
{
    m_reduceMotion = value;
    Q_EMIT changed();
    save();
}

} // namespace kivelle
