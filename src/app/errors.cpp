/*
 * Turns a caught failure into text: the exception_ptr overload rethrows to learn the type, then
 * passes standard exceptions to the other overload, which prefers an Error's own QString.
 */
#include "app/errors.h"

namespace kivelle {

QString describe(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return describe(e);
    } catch (...) {
        return QStringLiteral("неизвестная ошибка");
    }
}

} // namespace kivelle
