#pragma once

#include <QUrl>

#include <functional>

namespace quillby {

// Opens an address in the user's browser (or a file: address in its program) without
// waiting for it. Every address the program opens goes through here, so that a test can
// take it instead of a browser starting.
class UrlOpener
{
public:
    using Interceptor = std::function<bool(const QUrl&)>;

    // False when the address could not be handed on.
    static bool open(const QUrl& url);

    // While set, addresses go to the interceptor instead. Pass nullptr to restore.
    static void setInterceptor(Interceptor interceptor);
};

} // namespace quillby
