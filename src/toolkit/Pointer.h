#pragma once
// The screen's mouse pointer over the whole application.
namespace Screen {

// The screen pointer's two settings, with the values the layout gives them.
enum TCursor : int {
    crNone = -1,   // no pointer anywhere over the application
    crDefault = 0, // each control shows its own pointer
};

TCursor Cursor();
// Takes effect on the screen before it returns.
void setCursor(TCursor cursor);

} // namespace Screen

// Sets the screen pointer for the lifetime of the scope and puts back the
// default however the scope is left, an exception included.
class ScreenCursorScope {
public:
    explicit ScreenCursorScope(Screen::TCursor cursor) { Screen::setCursor(cursor); }
    ~ScreenCursorScope() { Screen::setCursor(Screen::crDefault); }
    ScreenCursorScope(const ScreenCursorScope &) = delete;
    ScreenCursorScope &operator=(const ScreenCursorScope &) = delete;
};
