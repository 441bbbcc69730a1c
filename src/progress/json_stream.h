#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivelle {

// Writes JSON text straight into a byte array, laid out as nlohmann's dump
// lays it out: with an indent, every member and element on its own line,
// "{}" and "[]" for empty containers and ": " after keys; without one, no
// white space at all. Text is written as UTF-8 with only the quote, the
// backslash and the control characters escaped; an unpaired surrogate is
// written as "?", as QString::toUtf8 writes it.
class JsonWriter {
public:
    // `indent` < 0 gives the compact form; `expectedSize` is a hint.
    JsonWriter(int indent, qsizetype expectedSize);

    void beginObject() { open('{', false); }
    void endObject() { close('}'); }
    void beginArray() { open('[', true); }
    void endArray() { close(']'); }

    void key(const QString& name)
    {
        separate();
        writeString(name);
        endKey();
    }
    // A key that is plain ASCII and needs no escapes.
    void asciiKey(std::string_view name)
    {
        separate();
        writeAscii(name);
        endKey();
    }

    void value(const QString& text)
    {
        startElement();
        writeString(text);
    }
    // A text value that is plain ASCII and needs no escapes.
    void asciiValue(std::string_view text)
    {
        startElement();
        writeAscii(text);
    }
    void value(qint64 number)
    {
        startElement();
        reserve(24);
        m_p = std::to_chars(m_p, m_limit, number).ptr;
    }
    void value(bool flag)
    {
        startElement();
        reserve(5);
        m_p = flag ? std::copy_n("true", 4, m_p) : std::copy_n("false", 5, m_p);
    }

    // The text written; the writer is spent.
    QByteArray take();

private:
    struct Level {
        bool array;
        qsizetype count;
    };

    void reserve(qsizetype size)
    {
        if (m_limit - m_p < size)
            grow(size);
    }
    void grow(qsizetype size);
    void newLine(qsizetype depth)
    {
        const qsizetype spaces = depth * m_indent;
        reserve(spaces + 1);
        *m_p++ = '\n';
        m_p = std::fill_n(m_p, spaces, ' ');
    }
    // The comma and line break before the next member or element.
    void separate()
    {
        Level& level = m_levels.back();
        if (level.count++ != 0) {
            reserve(1);
            *m_p++ = ',';
        }
        if (m_pretty)
            newLine(qsizetype(m_levels.size()));
    }
    void endKey()
    {
        reserve(2);
        *m_p++ = ':';
        if (m_pretty)
            *m_p++ = ' ';
    }
    // Values inside an array are separated here, members' values after their keys.
    void startElement()
    {
        if (!m_levels.empty() && m_levels.back().array)
            separate();
    }
    void open(char bracket, bool array)
    {
        startElement();
        reserve(1);
        *m_p++ = bracket;
        m_levels.push_back({ array, 0 });
    }
    void close(char bracket);
    void writeAscii(std::string_view text)
    {
        reserve(qsizetype(text.size()) + 2);
        *m_p++ = '"';
        m_p = std::copy(text.begin(), text.end(), m_p);
        *m_p++ = '"';
    }
    void writeString(const QString& text);

    QByteArray m_out;
    char* m_p = nullptr;
    char* m_limit = nullptr;
    std::vector<Level> m_levels;
    bool m_pretty;
    int m_indent;
};

// Bytes that are not well-formed JSON: what is wrong (a Russian phrase) and
// where, counted from 1.
struct JsonSyntaxError {
    QString what;
    qsizetype line;
    qsizetype column;
};

// Reads a JSON document with nlohmann's parser into a flat list of tokens
// on construction, so that a malformed document is refused before any of it
// is used, and then hands out its values one at a time in document order:
// the caller builds its records without an intermediate tree. It accepts what
// nlohmann's strict parser accepts (a leading UTF-8 byte order mark,
// well-formed UTF-8, any nesting, finite numbers); repeated keys are all
// handed out, in order.
class JsonReader {
public:
    enum class Kind { object, array, string, number, boolean, null };

    struct Number {
        enum { integer, unsignedInteger, real } kind;
        qint64 integerValue;
        quint64 unsignedValue;
    };

    // Throws JsonSyntaxError.
    explicit JsonReader(const QByteArray& bytes);

    // The kind of the value that comes next.
    Kind kind() const;

    // Calls member(key) for every member of the object that comes next; it
    // must read (or skip) the value. The key stays valid as long as the reader.
    template <typename F> void members(F&& member)
    {
        ++m_at; // the object's start
        while (m_tokens[m_at].type != Type::end) {
            const std::string_view key = text(m_tokens[m_at++]);
            member(key);
        }
        ++m_at;
    }
    // Calls item() for every element of the array that comes next; it must
    // read (or skip) the element.
    template <typename F> void elements(F&& item)
    {
        ++m_at; // the array's start
        while (m_tokens[m_at].type != Type::end)
            item();
        ++m_at;
    }

    // The value that comes next, which must be of the kind read.
    std::string_view string() { return text(m_tokens[m_at++]); }
    Number number();
    bool boolean() { return m_tokens[m_at++].value != 0; }
    void null() { ++m_at; }
    // Reads over the value that comes next, of any depth.
    void skip();

private:
    friend class JsonTokenizer;

    enum class Type : std::uint8_t {
        objectStart,
        arrayStart,
        end,
        key,
        string,
        integer,
        unsignedInteger,
        real,
        boolean,
        null,
    };
    // A start holds the index after its end; a key or string, where its
    // text starts in m_text and its length.
    struct Token {
        Type type;
        std::uint32_t length;
        std::uint64_t value;
    };

    std::string_view text(const Token& token) const
    {
        return std::string_view(m_text).substr(std::size_t(token.value), token.length);
    }

    std::vector<Token> m_tokens;
    std::string m_text; // the text of every key and string, unescaped, one after another
    std::size_t m_at = 0;
};

} // namespace kivelle
