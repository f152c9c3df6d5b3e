#pragma once
// The eight pictures of the record tree: male examination, other
// examination, folder shown closed, folder shown open, each with a variant
// for the selected item (numbers 0..7, the selected one always odd).

#include <QIcon>
#include <QImage>

namespace records {

QImage recordTreeImage(int number);

// The icon of an item: its picture in the normal state and its selected
// picture when the item is selected. Needs a running GUI application.
QIcon recordTreeIcon(int icon, int selectedIcon);

} // namespace records
