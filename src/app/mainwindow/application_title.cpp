/*
 * Builds the default message-box title by dropping the product name's last word, then more words
 * while it is over 40 characters.
 */
#include "application_title.h"

namespace app {

QString ApplicationTitle(const QString& productName) {
    QString title = productName;
    if (!title.contains(QChar(u' ')))
        return title;
    do {
        const qsizetype lastBlank = title.lastIndexOf(QChar(u' '));
        if (lastBlank < 0)
            break;
        title.truncate(lastBlank);
    } while (title.size() > 40);
    return title;
}

} // namespace app
