/*
 * Sends each address to the function-local interceptor while one is set; otherwise only valid
 * addresses go to QDesktopServices.
 */
#include "app/UrlOpener.h"

#include <QDesktopServices>

namespace quillby {

namespace {
UrlOpener::Interceptor& interceptor()
{
    static UrlOpener::Interceptor instance;
    return instance;
}
} // namespace

bool UrlOpener::open(const QUrl& url)
{
    if (interceptor())
        return interceptor()(url);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void UrlOpener::setInterceptor(Interceptor value)
{
    interceptor() = std::move(value);
}

} // namespace quillby
