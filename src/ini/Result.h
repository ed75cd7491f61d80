#pragma once

#include <QString>

namespace quillby {

// The outcome of an operation that can fail. A failure carries a sentence for the user
// that names the file and the reason. Dropping one unread would hide a failed write.
class [[nodiscard]] Result
{
public:
    static Result success() { return Result(); }
    static Result failure(QString error) { return Result(std::move(error)); }

    bool ok() const { return m_error.isNull(); }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

private:
    Result() = default;
    explicit Result(QString error)
        : m_error(error.isNull() ? QStringLiteral("") : std::move(error))
    {}

    QString m_error; // null on success
};

} // namespace quillby
