#pragma once

#include <QString>

#include <exception>

namespace kivelle {

// Failures are raised as exceptions and turned into a state by whoever started
// the operation. The message is Russian where it is meant for the user.
class Error : public std::exception {
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    { }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A value of the wrong type, or a required key that is missing.
class TypeError : public Error {
public:
    using Error::Error;
};

// A document that is not of the expected kind or version.
class FormatError : public Error {
public:
    using Error::Error;
};

// A progress document written by a newer program.
class NewerSchemaException : public FormatError {
public:
    using FormatError::FormatError;
};

// A file or folder that could not be read, written, renamed or removed.
class IoError : public Error {
public:
    using Error::Error;
};

// The text of a failure for the debug log or a notice: an Error's message,
// another exception's what(), "неизвестная ошибка" for anything else.
QString describe(const std::exception& error);
QString describe(std::exception_ptr failure);

} // namespace kivelle
