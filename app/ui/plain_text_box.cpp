#include "app/ui/plain_text_box.h"

#include <QMimeData>

namespace app {

PlainTextBox::PlainTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool PlainTextBox::holdsText(const QMimeData* source)
{
    // A plain text box takes only the text of whatever was copied; without
    // any format there is nothing to take (and Qt's own control would fault).
    return source && !source->formats().isEmpty() && source->hasText();
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

// Every paste (keys, middle click, the context menu) and every drop comes
// through here.
void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (holdsText(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace app
