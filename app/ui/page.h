#pragma once
// A page of the main page control. Each page builds its own controls for the
// layout in use (names and places from its own table).

#include <QWidget>

namespace app {

class AppContext;

class Page : public QWidget {
    Q_OBJECT
public:
    Page(AppContext& context, QWidget* parent)
        : QWidget(parent)
        , m_context(context)
    {
    }

    // The page became the current one.
    virtual void activated() {}

    // The main window became active for the first time (the video starts,
    // the password box takes the focus).
    virtual void windowFirstActivated() {}

protected:
    AppContext& context() const { return m_context; }

private:
    AppContext& m_context;
};

} // namespace app
