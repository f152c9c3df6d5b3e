// The yardstick of the start-up bench: the least a Qt Widgets program does
// to put a window of the workstation's size on the screen.
#include <QApplication>
#include <QLabel>

#include "workstation/first_paint_probe.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(u"澄衡"_s);
    window.resize(1274, 822);
    workstation::watchFirstPaint(window);
    window.show();
    return app.exec();
}
