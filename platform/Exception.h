#pragma once

#include <QString>
#include <exception>
#include <string>

// The one exception class of the program: every failure travels as a
// message text, as the rest of the system expects. Callers that add
// context put it in front of the message and raise a new one.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}

    const QString& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The message of any exception, for handlers that catch broadly.
inline QString ExceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}
