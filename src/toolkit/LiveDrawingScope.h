#pragma once
class TForm;

// The span of a pattern's drawing inside its click handler. It begins by
// putting the window's background on the screen, so that no repaint pending
// from before can cover the drawing later; while it lasts, each operation
// reaches the screen as it is drawn; when it ends (also by an exception)
// everything drawn has been sent to the display server, before anything
// that follows, the launcher included, can be shown.
class LiveDrawingScope {
public:
    explicit LiveDrawingScope(TForm &form);
    ~LiveDrawingScope();
    LiveDrawingScope(const LiveDrawingScope &) = delete;
    LiveDrawingScope &operator=(const LiveDrawingScope &) = delete;

private:
    TForm &form_;
};
